var i, n: Integer; s: string; a: array of Integer; d: Double;
function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;
procedure Swap(var a, b: Integer);
var t: Integer;
begin
  t := a; a := b; b := t;
end;
WriteLn('fib ', Fib(20));
i := 1; n := 2; Swap(i, n); WriteLn(i, ' ', n);
s := '';
for i := 1 to 5 do s := s + Chr(64 + i);
WriteLn(s, ' ', Length(s), ' ', s[2]);
SetLength(a, 3); a[0] := 5; a[2] := 7; WriteLn(Length(a), ' ', a[0] + a[1] + a[2], ' ', High(a));
d := 7 / 2; WriteLn(d);
case i of 1..4: WriteLn('low'); 5, 6: WriteLn('five or six'); else WriteLn('other'); end;
try
  i := 0; n := 5 div i;
except
  on E: EDivByZero do WriteLn('div: ', E.ClassName, ' ', E.Message);
end;
try
  try raise Exception.Create('boom'); finally WriteLn('finally'); end;
except on E: Exception do WriteLn('caught ', E.Message); end;
i := High(Integer); i := i + 1; WriteLn(i);
s := 'héllo'; WriteLn(Length(s), s[2]);
d := 0; WriteLn(VarType([1, 'a']));
repeat Inc(i); until i > -2147483640;
WriteLn(i);
