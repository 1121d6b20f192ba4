var L: TStringList; i: Integer; s: string;
begin
  L := TStringList.Create;
  try
    L.Add('b=2'); L.Add('a=1'); L.Sorted := True;
    for i := 0 to L.Count - 1 do s := s + L.Names[i] + L.ValueFromIndex[i];
    L.Sorted := False; L.Text := UpperCase(s); L.Delete(0); L.Insert(0, Copy(s, 2, 3));
    WriteLn(L.CommaText + IntToStr(L.IndexOf('A1')));
  finally
    L.Free;
  end;
end.
