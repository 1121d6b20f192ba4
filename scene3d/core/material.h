#pragma once
// TdxMaterial: how a surface is lit and textured (colours, lighting, a texture given directly or by the name
// of a bitmap resource, tiling, a texture rectangle, fill and shade modes). TdxFont: family, size and style of
// 3D text. Both report changes through OnChange, which their owner sets.

#include <cstdint>
#include <string>

#include "rtl/persistent.h"
#include "scene3d/core/value_types.h"

namespace zf {

class TdxBitmap;

enum TdxTexMode { dxTexModulate, dxTexReplace };
ZF_ENUM_NAMES(TdxTexMode, "dxTexModulate", "dxTexReplace")
enum TdxShadeMode { dxFlat, dxGouraud };
ZF_ENUM_NAMES(TdxShadeMode, "dxFlat", "dxGouraud")
enum TdxFillMode { dxSolid, dxWireframe };
ZF_ENUM_NAMES(TdxFillMode, "dxSolid", "dxWireframe")
enum TdxFontStyle { dxFontRegular, dxFontBold, dxFontItalic, dxFontBoldItalic };
ZF_ENUM_NAMES(TdxFontStyle, "dxFontRegular", "dxFontBold", "dxFontItalic", "dxFontBoldItalic")

class TdxMaterial : public TPersistent {
    ZF_CLASS(TdxMaterial, TPersistent)
public:
    TdxMaterial();
    ~TdxMaterial() override;

    // Colour texts: "#AARRGGBB" written; "#", "$" hexadecimal or decimal read.
    std::string Diffuse() const { return dxColorToStr(FDiffuse); }
    void SetDiffuse(const std::string& Value) { SetDiffuseColor(dxStrToColor(Value)); }
    std::string Ambient() const { return dxColorToStr(FAmbient); }
    void SetAmbient(const std::string& Value) { SetAmbientColor(dxStrToColor(Value)); }
    uint32_t DiffuseColor() const { return FDiffuse; }
    void SetDiffuseColor(uint32_t Value);
    uint32_t AmbientColor() const { return FAmbient; }
    void SetAmbientColor(uint32_t Value);
    bool Lighting() const { return FLighting; }
    void SetLighting(bool Value);
    // The name of a bitmap resource.
    const std::string& Bitmap() const { return FBitmap; }
    void SetBitmap(const std::string& Value);
    TdxTexMode BitmapMode() const { return FBitmapMode; }
    void SetBitmapMode(TdxTexMode Value);
    // Kept within 0.01..10; compared before clamping.
    float BitmapTileX() const { return FBitmapTileX; }
    void SetBitmapTileX(float Value) { SetTile(FBitmapTileX, Value); }
    float BitmapTileY() const { return FBitmapTileY; }
    void SetBitmapTileY(float Value) { SetTile(FBitmapTileY, Value); }
    // Changing the rectangle does not fire the material's OnChange.
    TdxBitmapRect* BitmapRect() const { return FBitmapRect; }
    void SetBitmapRect(TdxBitmapRect* Value) { FBitmapRect->Assign(Value); }
    TdxFillMode FillMode() const { return FFillMode; }
    void SetFillMode(TdxFillMode Value);
    TdxShadeMode ShadeMode() const { return FShadeMode; }
    void SetShadeMode(TdxShadeMode Value);
    // A texture set directly (not owned, not streamed).
    TdxBitmap* Texture() const { return FTexture; }
    void SetTexture(TdxBitmap* Value);
    // The texture to draw with: Texture, else the bitmap resource named Bitmap (any letter case), else nullptr.
    TdxBitmap* GetTexture() const;
    // Drops the colours and the resource name without an event, so the next assignment always differs.
    void ResetQuietly();

    // Copies all but Texture, then fires OnChange once.
    void Assign(TPersistent* Source) override;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    void Changed();
    void SetTile(float& Field, float Value);

    uint32_t FDiffuse = 0xFF707070;
    uint32_t FAmbient = 0xFF303030;
    bool FLighting = true;
    std::string FBitmap;
    TdxTexMode FBitmapMode = dxTexModulate;
    float FBitmapTileX = 1, FBitmapTileY = 1;
    TdxBitmapRect* FBitmapRect;
    TdxFillMode FFillMode = dxSolid;
    TdxShadeMode FShadeMode = dxGouraud;
    TdxBitmap* FTexture = nullptr;
    TNotifyEvent FOnChange;
};

class TdxFont : public TPersistent {
    ZF_CLASS(TdxFont, TPersistent)
public:
    TdxFont() = default;

    const std::string& Family() const { return FFamily; }
    void SetFamily(const std::string& Value);
    float Size() const { return FSize; }
    void SetSize(float Value);
    TdxFontStyle Style() const { return FStyle; }
    void SetStyle(TdxFontStyle Value);

    // From a TdxFont or a TvxFont (underline and strike-out, which 3D text cannot show, become regular).
    void Assign(TPersistent* Source) override;
    // The component library font's values: name, height (negative for pixels), style bits. A style set
    // without a 3D style (underline, ...) keeps the current style.
    void AssignLclFont(const std::string& AName, int AHeight, uint8_t AStyleBits);
    int LclFontHeight() const;
    uint8_t LclFontStyle() const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    // To a TvxFont through its own setters (its events fire).
    void AssignTo(TPersistent* Dest) override;

private:
    void Changed();

    float FSize = 12;
    std::string FFamily = "Tahoma";
    TdxFontStyle FStyle = dxFontRegular;
    TNotifyEvent FOnChange;
};

} // namespace zf
