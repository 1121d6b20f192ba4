program types;
uses SysUtils, Classes;
type
  TColour = (Red, Green, Blue);
  TPoint = record X, Y: Integer; Name: string; end;
  TSet = set of TColour;
  TGrid = array[1..3, 'a'..'c'] of Integer;
  TDigit = 0..9;
var g: TGrid; p: TPoint; s: TSet; l: TStringList; c: Char;
function Outer(n: Integer): Integer;
var acc: Integer;
  procedure Add(k: Integer); begin acc := acc + k; end;
begin acc := 0; Add(n); Result := acc; end;
begin
  for c := 'a' to 'c' do g[1, c] := Ord(c);
  p.X := Outer(3); s := [Red] + [Blue];
  if Green in s then p.Y := 1;
  l := TStringList.Create; l.Add(IntToStr(p.X)); l.Free;
end.
