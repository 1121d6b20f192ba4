{$MODE objfpc} (* block *) // line
{ multi
  line } VAR X : INTEGER; BEGIN x := $1F + #65#$42 + 1.5e-3; END.
