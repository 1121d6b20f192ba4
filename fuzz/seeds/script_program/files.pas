var L: TStringList; f: string;
begin
  f := 'note.txt';
  L := TStringList.Create;
  L.Add('one'); L.SaveToFile(f); L.Clear; L.LoadFromFile(f);
  if FileExists(f) then DeleteFile(f);
  ForceDirectories('a/b'); RemoveDir('a/b');
  WriteLn(ExtractFileExt(f) + IntToStr(L.Count));
  L.LoadFromFile('/etc/passwd');
  L.Free;
end.
