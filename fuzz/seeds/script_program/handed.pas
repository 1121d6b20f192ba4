var S: TStringList;
begin
  S := TStringList.Create;
  S.Add('x');
  S.Objects[0] := S;
  S.Free;
  Progress.Free;
end.
