procedure Spin(n: Integer);
begin
  while n >= 0 do n := n + 1 - 1;
end;
begin
  Spin(1);
end.
