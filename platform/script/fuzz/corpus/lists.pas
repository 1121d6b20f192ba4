program lists;
uses SysUtils, Classes;
var sl: TStringList; m: array[1..2, 1..3] of Integer; d: Double; s: string; E: Exception; i: Integer;

function ByLength(List: TStringList; A, B: Integer): Integer;
begin
  Result := Length(List[A]) - Length(List.Strings[B]);
end;

begin
  sl := TStringList.Create;
  try
    sl.Add('b=2'); sl[0] := 'a=1'; sl.Values['c'] := '3'; sl.Objects[0] := nil;
    WriteLn(sl.Names[0], sl.ValueFromIndex[1]:4, sl.Count:3);
    sl.CustomSort(@ByLength);
    m[1][2] := 5; m[2, 3] := m[1, 2] * 2;
    d := 1 / 3; WriteLn(d:0:2, d:12, True:6); Str(d:8:3, s);
    E := Exception.CreateFmt('%d items', [sl.Count]);
    raise E;
  except
    on X: Exception do WriteLn(X.ClassName, ': ', X.Message);
  end;
  sl.Free;
end.
