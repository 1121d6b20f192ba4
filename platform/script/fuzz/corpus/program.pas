program Demo;
uses Classes;
const Limit = 10; Name: string = 'x';
var a: array[1..3] of Integer; d: array of Variant; w: WideString; c: Char;
function F(var x: Integer; const y: Double = 1.5): Double; forward;
procedure P; begin end;
function F(var x: Integer; const y: Double = 1.5): Double;
var t: Int64;
begin
  t := x shl 2; x := x + 1; Result := t * y; if x > Limit then Exit(0.5);
end;
begin
  with ImageItem do Width;
  case Length(Name) of 1, 2: P; 3..5: ; else P; end;
  try raise EConvertError.Create('x'); except on E: EConvertError do w := E.Message; else raise; end;
  try d := [1, 'a', Null, Unassigned]; finally c := 'q'; end;
  repeat Inc(a[1]); until a[1] > 3;
  Result := WideString(Boolean(Integer(a[1])));
end.
