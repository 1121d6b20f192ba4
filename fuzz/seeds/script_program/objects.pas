uses OM, Classes;
var O, P: TOMObject; S: TStringList;
begin
  O := TOMObject.Create(nil);
  O.Text := 'owner';
  P := TOMObject.Create(nil);
  P.Text := 'kept';
  S := TStringList.Create;
  S.AddObject(P.Text, P);
  WriteLn(O.Text + IntToStr(S.Count));
  S.Free;
  O.Free;
  P.Destroy;
  P.Text := 'gone';
end.
