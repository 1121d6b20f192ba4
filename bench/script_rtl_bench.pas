program stringwork;
{$mode objfpc}{$H+}
{ Splits, sorts and joins 100 000 lines through a TStringList, then formats 1 M numbers with Format.
  The bench runs this program in the script engine and, compiled, in Free Pascal; script_rtl_bench.py does
  the same work in Python. }
uses SysUtils, Classes;
var
  list: TStringList;
  text, s: string;
  i, total: Integer;
begin
  list := TStringList.Create;
  try
    for i := 1 to 100000 do
      list.Add('line ' + IntToStr((i * 7919) mod 100003));
    text := list.Text;
    list.Clear;
    list.Text := text;
    list.Sort;
    text := list.Text;
    total := list.Count + Length(text);
  finally
    list.Free;
  end;
  for i := 1 to 1000000 do
  begin
    s := Format('%d: %.2f', [i, i / 7]);
    total := total + Length(s);
  end;
  WriteLn(total);
end.
