// The component streams of fonts and brushes against what Free Pascal's TWriter makes of Pascal classes
// declared with the same published properties and storage rules.
#include <gtest/gtest.h>

#include <sstream>

#include "framework/filer.h"
#include "rtl/memory_stream.h"
#include "testkit/pascal_reference.h"
#include "value_stream_fixture.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"

namespace zf {

namespace {

// The property setter procedures have empty bodies because this program only writes. The stored
// functions and defaults decide what reaches the stream: a fresh font writes none of its four
// properties, while the Style of a brush or gradient has no default directive and is written each
// time. TvxGradient.Create makes the radial Position at (0,0) and then moves it to (0.5,0.5), so
// it differs from its own default and a radial gradient writes its Point; creating it at (0.5,0.5)
// would drop that text.
const char* PascalDeclarations = R"PAS(
type
  TvxFontStyle = (vxFontRegular, vxFontBold, vxFontItalic, vxFontBoldItalic, vxFontUnderline, vxFontStrikeout);
  TvxFont = class(TPersistent)
  private
    FClearType: Boolean; FFamily: string; FSize: Single; FStyle: TvxFontStyle;
    function FamilyStored: Boolean;
    function SizeStored: Boolean;
  public
    constructor Create;
  published
    property ClearType: Boolean read FClearType write FClearType default True;
    property Family: string read FFamily write FFamily stored FamilyStored;
    property Size: Single read FSize write FSize stored SizeStored;
    property Style: TvxFontStyle read FStyle write FStyle default vxFontRegular;
  end;

  // Point text: "(x,y)", a whole number as an integer, else three decimals with ".".
  TvxPosition = class(TPersistent)
  private
    FX, FY, FDefX, FDefY: Single;
    procedure ReadPoint(Reader: TReader);
    procedure WritePoint(Writer: TWriter);
  protected
    procedure DefineProperties(Filer: TFiler); override;
  public
    constructor Create(X, Y: Single);
    procedure SetPoint(X, Y: Single);
  published
    property X: Single read FX write FX stored False;
    property Y: Single read FY write FY stored False;
  end;

  TvxGradientPoint = class(TCollectionItem)
  private
    FColor: string; FOffset: Single;
  published
    property Color: string read FColor write FColor;
    property Offset: Single read FOffset write FOffset;
  end;

  TvxRadialTransform = class(TPersistent)
  private
    FPosition, FScale, FRotateCenter: TvxPosition; FRotateAngle: Single;
    procedure SetPosition(V: TvxPosition);
  public
    constructor Create;
  published
    property Position: TvxPosition read FPosition write SetPosition;
    property Scale: TvxPosition read FScale write SetPosition;
    property RotateAngle: Single read FRotateAngle write FRotateAngle;
    property RotateCenter: TvxPosition read FRotateCenter write SetPosition;
  end;

  TvxGradientStyle = (vxLinearGradient, vxRadialGradient);
  TvxGradient = class(TPersistent)
  private
    FPoints: TCollection; FStyle: TvxGradientStyle; FStart, FStop: TvxPosition; FRadius: Single;
    FRadialTransform: TvxRadialTransform;
    function IsLinear: Boolean;
    function IsRadial: Boolean;
    function RadiusStored: Boolean;
    procedure SetPoints(V: TCollection);
    procedure SetPosition(V: TvxPosition);
    procedure SetRadialTransform(V: TvxRadialTransform);
  public
    constructor Create;
    procedure AddPoint(const C: string; O: Single);
  published
    property Points: TCollection read FPoints write SetPoints;
    property Style: TvxGradientStyle read FStyle write FStyle;
    property StartPosition: TvxPosition read FStart write SetPosition stored IsLinear;
    property StopPosition: TvxPosition read FStop write SetPosition stored IsLinear;
    property Radius: Single read FRadius write FRadius stored RadiusStored;
    property RadialTransform: TvxRadialTransform read FRadialTransform write SetRadialTransform stored IsRadial;
  end;

  TvxBrushStyle = (vxBrushNone, vxBrushSolid, vxBrushGradient, vxBrushBitmap, vxBrushResource, vxBrushVisual);
  TvxBrush = class(TPersistent)
  private
    FColor, FDefaultColor: Cardinal; FStyle: TvxBrushStyle; FGradient: TvxGradient;
    function GetColor: string;
    procedure SetColor(const V: string);
    function ColorStored: Boolean;
    function IsGradient: Boolean;
    procedure SetGradient(V: TvxGradient);
  public
    constructor Create(AStyle: TvxBrushStyle; AColor: Cardinal);
  published
    property Color: string read GetColor write SetColor stored ColorStored;
    property Style: TvxBrushStyle read FStyle write FStyle;
    property Gradient: TvxGradient read FGradient write SetGradient stored IsGradient;
  end;

  TvxValueHost = class(TComponent)
  private
    FValue: TPersistent;
    procedure SetValue(V: TPersistent);
  published
    property Value: TPersistent read FValue write SetValue;
  end;

constructor TvxFont.Create; begin FClearType := True; FFamily := 'Tahoma'; FSize := 11; end;
function TvxFont.FamilyStored: Boolean; begin Result := FFamily <> 'Tahoma'; end;
function TvxFont.SizeStored: Boolean; begin Result := FSize <> 11; end;

function PointNumber(V: Single): string;
var F: TFormatSettings;
begin
  F := DefaultFormatSettings; F.DecimalSeparator := '.';
  if Frac(V) = 0 then Result := IntToStr(Trunc(V)) else Result := FormatFloat('0.000', V, F);
end;
constructor TvxPosition.Create(X, Y: Single); begin FX := X; FY := Y; FDefX := X; FDefY := Y; end;
procedure TvxPosition.SetPoint(X, Y: Single); begin FX := X; FY := Y; end;
procedure TvxPosition.ReadPoint(Reader: TReader); begin Reader.ReadString; end;
procedure TvxPosition.WritePoint(Writer: TWriter);
begin Writer.WriteString('(' + PointNumber(FX) + ',' + PointNumber(FY) + ')'); end;
procedure TvxPosition.DefineProperties(Filer: TFiler);
begin Filer.DefineProperty('Point', @ReadPoint, @WritePoint, (FX <> FDefX) or (FY <> FDefY)); end;

constructor TvxRadialTransform.Create;
begin
  FPosition := TvxPosition.Create(0, 0); FScale := TvxPosition.Create(1, 1);
  FRotateCenter := TvxPosition.Create(0.5, 0.5);
end;
procedure TvxRadialTransform.SetPosition(V: TvxPosition); begin end;

constructor TvxGradient.Create;
begin
  FPoints := TCollection.Create(TvxGradientPoint); FStart := TvxPosition.Create(0, 0);
  FStop := TvxPosition.Create(1, 0); FRadius := 0.5; FRadialTransform := TvxRadialTransform.Create;
  FRadialTransform.Position.SetPoint(0.5, 0.5);
  AddPoint('#FF000000', 0); AddPoint('#FFFFFFFF', 1);
end;
procedure TvxGradient.AddPoint(const C: string; O: Single);
begin with TvxGradientPoint(FPoints.Add) do begin Color := C; Offset := O; end; end;
function TvxGradient.IsLinear: Boolean; begin Result := FStyle = vxLinearGradient; end;
function TvxGradient.IsRadial: Boolean; begin Result := FStyle = vxRadialGradient; end;
function TvxGradient.RadiusStored: Boolean; begin Result := FRadius <> 0.5; end;
procedure TvxGradient.SetPoints(V: TCollection); begin end;
procedure TvxGradient.SetPosition(V: TvxPosition); begin end;
procedure TvxGradient.SetRadialTransform(V: TvxRadialTransform); begin end;

constructor TvxBrush.Create(AStyle: TvxBrushStyle; AColor: Cardinal);
begin FStyle := AStyle; FColor := AColor; FDefaultColor := AColor; FGradient := TvxGradient.Create; end;
function TvxBrush.GetColor: string; begin Result := '#' + IntToHex(FColor, 8); end;
procedure TvxBrush.SetColor(const V: string); begin end;
function TvxBrush.ColorStored: Boolean; begin Result := (FStyle = vxBrushSolid) and (FColor <> FDefaultColor); end;
function TvxBrush.IsGradient: Boolean; begin Result := FStyle = vxBrushGradient; end;
procedure TvxBrush.SetGradient(V: TvxGradient); begin end;

procedure TvxValueHost.SetValue(V: TPersistent); begin end;

procedure DumpStream(V: TPersistent);
var H: TvxValueHost; S: TMemoryStream; i: Integer;
begin
  H := TvxValueHost.Create(nil); H.Name := 'Host'; H.FValue := V;
  S := TMemoryStream.Create;
  S.WriteComponent(H);
  for i := 0 to S.Size - 1 do Write(IntToHex(PByte(S.Memory)[i], 2));
  Writeln;
end;

var F: TvxFont; B: TvxBrush;
)PAS";

// Each DumpStream call prints one line of hex, and the test reads the six lines by position. The
// objects are changed in place, so a dump carries the earlier changes: the brush turned gradient
// still has the colour $FF00FF80, yet ColorStored is false because the style is no longer solid.
// The dumps and the changes between them must stay in step with the test below.
const char* PascalStatements = R"PAS(
  F := TvxFont.Create; DumpStream(F);
  F.Family := 'DejaVu Sans'; F.Size := 12.5; F.Style := vxFontBoldItalic; F.ClearType := False; DumpStream(F);
  B := TvxBrush.Create(vxBrushSolid, $FFFFFFFF); DumpStream(B);
  B.FColor := $FF00FF80; DumpStream(B);
  B.FStyle := vxBrushGradient; B.FGradient.FStart.SetPoint(0, 0.5); B.FGradient.FStop.SetPoint(1, 0.5);
  B.FGradient.FRadius := 0.25; B.FGradient.AddPoint('#FF336699', 0.375); DumpStream(B);
  B.FGradient.FStyle := vxRadialGradient; B.FGradient.FRadialTransform.FRotateAngle := 30;
  B.FGradient.FRadialTransform.FScale.SetPoint(2, 2); B.FGradient.FRadius := 0.5; DumpStream(B);
)PAS";

// Turns pairs of hex digits into raw bytes: "486F" becomes the two bytes of "Ho". stoi throws when
// a pair does not begin with a number.
std::string Unhex(const std::string& hex) {
    std::string bytes;
    // Written as i + 1 < size, the bound cannot wrap below zero for an empty string, and a lone
    // last character, such as a carriage return after the hex, is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Runs the Pascal program and returns one decoded stream per output line, in the order of the
// DumpStream calls. An empty line would count as an empty stream and shift the later ones.
std::vector<std::string> PascalStreams() {
    std::istringstream out(testkit::RunPascal(testkit::PascalProgram(PascalStatements, PascalDeclarations)));
    std::vector<std::string> texts;
    for (std::string line; std::getline(out, line);)
        texts.push_back(Unhex(line));
    return texts;
}

// The binary component stream of a host named "Host" holding value.
std::string ValueStream(TPersistent* value) {
    auto host = MakeOwned<TvxValueHost>();
    // The name is part of the stream, so it must equal the one DumpStream gives its host.
    host->SetName("Host");
    // Set through the field, because SetValue would call Assign on FValue, which is still null in
    // a new host.
    host->FValue = value;
    auto binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), host.get());
    // The size is passed because a binary stream can hold zero bytes, at which a plain C string
    // would end. The string takes its copy before binary is released.
    return std::string(static_cast<const char*>(binary->Memory()), static_cast<size_t>(binary->Size()));
}

} // namespace

// Takes the C++ objects through the same six states as PascalStatements and compares the whole
// byte stream after each, so property order, storage rules and value encoding are checked
// together. The changes build on each other: a step added on one side needs its twin on the other.
TEST(VxValuesFpc, StreamsMatchFreePascalsWriter) {
    const std::vector<std::string> expected = PascalStreams();
    // ASSERT rather than EXPECT: the code below indexes up to expected[5], which would be out of
    // bounds had the program printed fewer lines.
    ASSERT_EQ(expected.size(), 6u);

    auto font = MakeOwned<TvxFont>();
    // A font at its defaults must write no property of its own, since True, Tahoma, 11 and
    // vxFontRegular are left out on the Pascal side.
    EXPECT_EQ(ValueStream(font.get()), expected[0]);
    font->SetFamily("DejaVu Sans");
    font->SetSize(12.5f);
    font->SetStyle(vxFontBoldItalic);
    font->SetClearType(false);
    // All four properties now differ from their defaults and must appear. 12.5 has an exact binary
    // form, so rounding cannot cause a difference.
    EXPECT_EQ(ValueStream(font.get()), expected[1]);

    // The constructor's colour is also the default colour, so the expected stream has the Style of
    // this white brush but no Color.
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    EXPECT_EQ(ValueStream(brush.get()), expected[2]);
    // The default stays white while the current colour changes, so Color must now appear as
    // #FF00FF80.
    brush->SetSolidColor(0xFF00FF80);
    EXPECT_EQ(ValueStream(brush.get()), expected[3]);
    brush->SetStyle(vxBrushGradient);
    // Has to yield start (0,0.5) and stop (1,0.5), which the Pascal side sets directly. Both
    // differ from the initial (0,0) and (1,0) and are therefore written.
    brush->Gradient()->SetAngle(0);
    brush->Gradient()->SetRadius(0.25f);
    // The new point must be streamed third, after the two a gradient begins with, although its
    // offset lies between theirs: the Pascal collection appends.
    brush->Gradient()->AddPoint("#FF336699", 0.375f);
    EXPECT_EQ(ValueStream(brush.get()), expected[4]);
    // A radial gradient stores RadialTransform in place of StartPosition and StopPosition, so the
    // points written in the previous stream must vanish from this one.
    brush->Gradient()->SetStyle(vxRadialGradient);
    brush->Gradient()->RadialTransform()->SetRotateAngle(30);
    brush->Gradient()->RadialTransform()->Scale()->SetPoint({2, 2});
    // RadiusStored treats 0.5 as the default, so Radius has to drop out again.
    brush->Gradient()->SetRadius(0.5f);
    EXPECT_EQ(ValueStream(brush.get()), expected[5]);
}

} // namespace zf
