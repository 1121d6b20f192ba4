uses dx_vxcore;
var R: TvxRectangle; T: TvxText; L: TvxLayout;
begin
  L := TvxLayout.Create(nil);
  R := TvxRectangle.Create(L); R.Parent := L;
  R.Width := 40; R.Height := 20; R.RotateAngle := 30; R.Opacity := 0.5;
  T := TvxText.Create(L); T.Parent := R; T.Text := 'abc';
  T.TagObject := R;
  WriteLn(FloatToStr(R.AbsoluteWidth) + IntToStr(L.ChildrenCount));
  R.Free;
  WriteLn(IntToStr(L.ChildrenCount));
  L.Free;
end.
