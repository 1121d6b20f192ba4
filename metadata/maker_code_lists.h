/*
 * Holds lookup texts that turn the numbers in camera makers' tags into readable names, one
 * constant per tag. A comma ends an entry and the first colon ends its key, so a new text must not
 * contain a comma, while a later colon, as in "Macro 1:1", belongs to the text. Keys made of
 * several numbers join them with an asterisk, and a key with a decimal part names one candidate
 * for an ambiguous number. Neighbouring literals are glued together without a separator, so each
 * source line inside a list has to end with its own comma. The inline constants can be included
 * from many places and still be one object each.
 */
#pragma once
// The long code lists of the camera makers' own tags, in key:text form.

namespace zf::makercodes {

// Keys are neither sorted nor gapless: -1 stands between 1 and 2, nothing is listed for 3 or 4,
// and after 16 the numbers jump to 128. An entry must therefore be found by its key and not by its
// place; 5 gives "Medium 1" although it is the fifth entry only when counted from one. The key -1
// is written as a signed number, so a 16-bit value has to be read as signed to reach "n/a"; read
// as unsigned it would be 65535, which has no entry here.
inline constexpr char CanonImageSizeCodes[] =
    "0:Large,1:Medium,-1:n/a,2:Small,5:Medium 1,6:Medium 2,7:Medium 3,8:Postcard,9:Widescreen,"
    "10:Medium Widescreen,14:Small 1,15:Small 2,16:Small 3,128:640x480 Movie,129:Medium Movie,"
    "130:Small Movie,137:1280x720 Movie,142:1920x1080 Movie";

// The keys run without a gap from 0 to 62 and then thin out to 68, 84, 85, 93 and 257 to 260. The
// last four do not fit into one byte, so the value must stay a wider number until it is looked up.
// Cut down to its low byte, 257 would become 1 and show "Manual" instead of "Spotlight", and 260
// would become 4 and show "Slow shutter" instead of "Super Night". Ampersands stand as plain
// characters, so output to XML or HTML has to escape them.
inline constexpr char CanonEasyModeCodes[] =
    "0:Full Auto,1:Manual,2:Landscape,3:Fast shutter,4:Slow shutter,5:Night,6:Gray Scale,7:Sepia,8:Portrait,"
    "9:Sports,10:Macro,11:Black & White,12:Pan focus,13:Vivid,14:Neutral,15:Flash Off,16:Long Shutter,"
    "17:Super Macro,18:Foliage,19:Indoor,20:Fireworks,21:Beach,22:Underwater,23:Snow,24:Kids & Pets,"
    "25:Night Snapshot,26:Digital Macro,27:My Colors,28:Movie Snap,29:Super Macro 2,30:Color Accent,"
    "31:Color Swap,32:Aquarium,33:ISO 3200,34:ISO 6400,35:Creative Light Effect,36:Easy,37:Quick Shot,"
    "38:Creative Auto,39:Zoom Blur,40:Low Light,41:Nostalgic,42:Super Vivid,43:Poster Effect,"
    "44:Face Self-timer,45:Smile,46:Wink Self-timer,47:Fisheye Effect,48:Miniature Effect,"
    "49:High-speed Burst,50:Best Image Selection,51:High Dynamic Range,52:Handheld Night Scene,"
    "53:Movie Digest,54:Live View Control,55:Discreet,56:Blur Reduction,57:Monochrome,58:Toy Camera Effect,"
    "59:Scene Intelligent Auto,60:High-speed Burst HQ,61:Smooth Skin,62:Soft Focus,68:Food,"
    "84:HDR Art Standard,85:HDR Art Vivid,93:HDR Art Bold,257:Spotlight,258:Night 2,259:Night+,"
    "260:Super Night";

// Numbered slots do not follow one formula. "PC Set1" to "PC Set3" are 10 to 12, but "PC Set4" and
// "PC Set5" are 20 and 21; adding 9 to the set number works for the first three and would give 13
// for the fourth, a key that is not listed. The custom slots are split as well: 15 and 16, then 18
// and 19, with "Underwater" between them at 17, while 6 is "Custom" without a number. Keys 13 and
// 22 have no text.
inline constexpr char CanonWhiteBalanceCodes[] =
    "0:Auto,1:Sunny,2:Cloudy,3:Tungsten,4:Fluorescent,5:Flash,6:Custom,7:Black & White,8:Shade,"
    "9:Manual Temperature (Kelvin),10:PC Set1,11:PC Set2,12:PC Set3,14:Daylight Fluorescent,15:Custom 1,"
    "16:Custom 2,17:Underwater,18:Custom 3,19:Custom 4,20:PC Set4,21:PC Set5,23:Auto (ambience priority)";

// The keys form separate blocks: 0 to 7, 33 to 35, 65 to 67 and 129 to 136. Inside the middle
// blocks the slot number can be read off, since "User Def. 2" is 32 + 2 = 34 and "PC 3" is 64 + 3
// = 67. "Standard" appears at 1 and 129 and "Portrait" at 2 and 130, so a text does not lead back
// to a single key. Code that writes a value needs the number itself, because searching by text in
// list order would turn 129 into 1.
inline constexpr char CanonPictureStyleCodes[] =
    "0:None,1:Standard,2:Portrait,3:High Saturation,4:Adobe RGB,5:Low Saturation,6:CM Set 1,7:CM Set 2,"
    "33:User Def. 1,34:User Def. 2,35:User Def. 3,65:PC 1,66:PC 2,67:PC 3,129:Standard,130:Portrait,"
    "131:Landscape,132:Neutral,133:Faithful,134:Monochrome,135:Auto,136:Fine Detail";

// Negative steps are listed as unsigned 16-bit numbers, and 32 units make one EV. 65472 is 65536 -
// 64, that is -64 or -2 EV, and 65516 is -20, listed as -0.67 EV. Thirds are rounded to whole
// units, 12 and 20 in place of 10.67 and 21.33, so the text cannot be had by dividing and rounding
// alone: 12 / 32 is 0.375, but the entry says +0.33. A value read as signed would miss the
// negative entries, in contrast to the Canon size lists, whose -1 is signed.
inline constexpr char CanonFlashExposureCompCodes[] =
    "65472:-2 EV,65484:-1.67 EV,65488:-1.5 EV,65492:-1.33 EV,65504:-1 EV,65516:-0.67 EV,65520:-0.5 EV,"
    "65524:-0.33 EV,0:0 EV,12:+0.33 EV,16:+0.5 EV,20:+0.67 EV,32:+1 EV,44:+1.33 EV,48:+1.5 EV,52:+1.67 EV,"
    "64:+2 EV";

// Several texts differ only inside their brackets: keys 1, 8 and 10 are all "AF Point Expansion",
// told apart by "surround", "4 point" and "8 point", and 11 and 12 are both "Flexizone Multi",
// with 49 and 9 points. Cutting a text at the bracket to shorten it would make these modes look
// the same. Key 3 has no entry, so from 4 on an entry's place in the list no longer equals its
// key; "Auto" is the fourth entry, at index 3, but belongs to 4.
inline constexpr char CanonAFAreaModeCodes[] =
    "0:Off (Manual Focus),1:AF Point Expansion (surround),2:Single-point AF,4:Auto,5:Face Detect AF,"
    "6:Face + Tracking,7:Zone AF,8:AF Point Expansion (4 point),9:Spot AF,10:AF Point Expansion (8 point),"
    "11:Flexizone Multi (49 point),12:Flexizone Multi (9 point)";

// Carries the same pairs as CanonImageSizeCodes, with -1 moved to the front; since lookup goes by
// key, the different place has no effect on the result. The two are separate literals, so a size
// added or reworded in one does not reach the other, and a change meant for both tags has to be
// made twice. As there, -1 needs a signed value, and the movie sizes start only at 128: 137 gives
// "1280x720 Movie", while 127 has no text.
inline constexpr char CanonRawJpgSizeCodes[] =
    "-1:n/a,0:Large,1:Medium,2:Small,5:Medium 1,6:Medium 2,7:Medium 3,8:Postcard,9:Widescreen,"
    "10:Medium Widescreen,14:Small 1,15:Small 2,16:Small 3,128:640x480 Movie,129:Medium Movie,"
    "130:Small Movie,137:1280x720 Movie,142:1920x1080 Movie";

// Each key is six decimal numbers joined by asterisks, and only the third and fourth differ
// between entries; the other four are zero throughout but still part of the key. The third number
// alone is not enough: with 1 there, a fourth number of 0 gives the 50mm macro, 1 the 40-150mm and
// 16 the M.Zuiko 14-42mm. A fourth number of 16 goes with the M.Zuiko lenses in this list. Bytes
// must be printed in decimal without leading zeros, since a hexadecimal 10 for 16 would match
// nothing.
inline constexpr char OlympusLensTypeCodes[] =
    "0*0*1*0*0*0:Olympus Zuiko Digital ED 50mm F2.0 Macro,"
    "0*0*1*1*0*0:Olympus Zuiko Digital 40-150mm F3.5-4.5,"
    "0*0*1*16*0*0:Olympus M.Zuiko Digital ED 14-42mm F3.5-5.6,"
    "0*0*2*0*0*0:Olympus Zuiko Digital ED 150mm F2.0,0*0*2*16*0*0:Olympus M.Zuiko Digital 17mm F2.8 Pancake,"
    "0*0*3*0*0*0:Olympus Zuiko Digital ED 300mm F2.8,"
    "0*0*3*16*0*0:Olympus M.Zuiko Digital ED 14-150mm F4.0-5.6 [II],"
    "0*0*4*16*0*0:Olympus M.Zuiko Digital ED 9-18mm F4.0-5.6,"
    "0*0*5*0*0*0:Olympus Zuiko Digital 14-54mm F2.8-3.5,"
    "0*0*5*1*0*0:Olympus Zuiko Digital Pro ED 90-250mm F2.8,"
    "0*0*5*16*0*0:Olympus M.Zuiko Digital ED 14-42mm F3.5-5.6 L,"
    "0*0*6*0*0*0:Olympus Zuiko Digital ED 50-200mm F2.8-3.5,"
    "0*0*6*1*0*0:Olympus Zuiko Digital ED 8mm F3.5 Fisheye,"
    "0*0*6*16*0*0:Olympus M.Zuiko Digital ED 40-150mm F4.0-5.6,"
    "0*0*7*0*0*0:Olympus Zuiko Digital 11-22mm F2.8-3.5,0*0*7*1*0*0:Olympus Zuiko Digital 18-180mm F3.5-6.3,"
    "0*0*7*16*0*0:Olympus M.Zuiko Digital ED 12mm F2.0,0*0*8*1*0*0:Olympus Zuiko Digital 70-300mm F4.0-5.6,"
    "0*0*8*16*0*0:Olympus M.Zuiko Digital ED 75-300mm F4.8-6.7,"
    "0*0*9*16*0*0:Olympus M.Zuiko Digital 14-42mm F3.5-5.6 II,"
    "0*0*16*1*0*0:Kenko Tokina Reflex 300mm F6.3 MF Macro,"
    "0*0*16*16*0*0:Olympus M.Zuiko Digital ED 12-50mm F3.5-6.3 EZ,"
    "0*0*17*16*0*0:Olympus M.Zuiko Digital 45mm F1.8,"
    "0*0*18*16*0*0:Olympus M.Zuiko Digital ED 60mm F2.8 Macro,"
    "0*0*19*16*0*0:Olympus M.Zuiko Digital 14-42mm F3.5-5.6 II R,"
    "0*0*20*16*0*0:Olympus M.Zuiko Digital ED 40-150mm F4.0-5.6 R,"
    "0*0*21*0*0*0:Olympus Zuiko Digital ED 7-14mm F4.0,0*0*21*16*0*0:Olympus M.Zuiko Digital ED 75mm F1.8,"
    "0*0*22*16*0*0:Olympus M.Zuiko Digital 17mm F1.8,0*0*23*0*0*0:Olympus Zuiko Digital Pro ED 35-100mm F2.0,"
    "0*0*24*0*0*0:Olympus Zuiko Digital 14-45mm F3.5-5.6,"
    "0*0*24*16*0*0:Olympus M.Zuiko Digital ED 75-300mm F4.8-6.7 II,"
    "0*0*25*16*0*0:Olympus M.Zuiko Digital ED 12-40mm F2.8 Pro,"
    "0*0*32*0*0*0:Olympus Zuiko Digital 35mm F3.5 Macro,"
    "0*0*32*16*0*0:Olympus M.Zuiko Digital ED 40-150mm F2.8 Pro,"
    "0*0*33*16*0*0:Olympus M.Zuiko Digital ED 14-42mm F3.5-5.6 EZ,"
    "0*0*34*0*0*0:Olympus Zuiko Digital 17.5-45mm F3.5-5.6,0*0*34*16*0*0:Olympus M.Zuiko Digital 25mm F1.8";

// Apart from the three automatic modes 0 to 2, the keys are built from multiples of 256 with a
// small variant added. 768 is 3 * 256, and 769 to 772 are the further fluorescent kinds 3 * 256 +
// 1 to + 4; "Custom" is 15 * 256 = 3840. The value must be kept at its full 16 bits: reduced to
// the low byte, 256 would become 0 and "Daylight" would read as "Auto", and 769 would become "Auto
// (white priority)".
inline constexpr char FujifilmWhiteBalanceCodes[] =
    "0:Auto,256:Daylight,1:Auto (white priority),2:Auto (ambiance priority),512:Cloudy,"
    "768:Daylight Fluorescent,769:Day White Fluorescent,770:White Fluorescent,771:Warm White Fluorescent,"
    "772:Living Room Warm White Fluorescent,1024:Incandescent,1280:Flash,1536:Underwater,3840:Custom";

// Some texts contain others: "Natural Light" at 7 is the start of "Natural Light & Flash" at 15,
// and "Beach & Snow" at 9 stands beside a separate "Beach" at 16 and "Snow" at 17. Finding a mode
// by its text therefore takes a comparison of the whole text up to the next comma, as a search for
// "Snow" would stop inside entry 9. Key 21 is not listed, so "Panorama" follows "Portrait with
// Skin Correction" with a jump from 20 to 22.
inline constexpr char FujifilmPictureModeCodes[] =
    "0:Auto,1:Portrait,2:Landscape,3,Macro,4:Sports,5:Night Scene,6:Program AE,7:Natural Light,8:Anti-blur,"
    "9:Beach & Snow,10:Sunset,11:Museum,12:Party,13:Flower,14:Text,15:Natural Light & Flash,16:Beach,17:Snow,"
    "18:Fireworks,19:Underwater,20:Portrait with Skin Correction,22:Panorama,23:Night (tripod),"
    "24:Pro Low-light";

// The number mirrors the name in front of the slash: each F step adds 256 and each letter behind
// F1 adds 16. F1 is 256, F1a 272, F1b 288 and F1c 256 + 3 * 16 = 304, while F2, F3 and F4 are 512,
// 768 and 1024. A value in between, such as 320, has no entry, and the pattern must not be used to
// invent a text for it. The slash is part of the text and does not separate two entries.
inline constexpr char FujifilmFilmModeCodes[] =
    "0:F0/Standard,256:F1/Studio Portrait,272:F1a/Studio Portrait Enhanced Saturation,"
    "288:F1b/Studio Portrait Smooth Skin Tone (Astia),304:F1c/Studio Portrait Increased Sharpness,"
    "512:F2/Fujichrome (Velvia),768:F3/Studio Portrait Ex,1024:F4/Velvia";

// Starts at 1, so a value of 0 finds no entry here, unlike in PanasonicSceneModeCodes, where 0 is
// "Off". From 1 to 29 the keys have no gap, which puts each entry one place before its number:
// "Portrait" has key 2 and index 1. Using the value as an index would show the following mode,
// "Scenery" instead of "Portrait", and run past the end at 29. "Movie Preview" at 12 is a
// still-camera mode entry like the others and needs no special handling.
inline constexpr char PanasonicShootingModeCodes[] =
    "1:Normal,2:Portrait,3:Scenery,4:Sports,5:Night Portrait,6:Program,7:Aperture Priority,"
    "8:Shutter Priority,9:Macro,10:Spot,11:Manual,12:Movie Preview,13:Panning,14:Simple,15:Color Effects,"
    "16:Self Portrait,17:Economy,18:Fireworks,19:Party,20:Snow,21:Night Scenery,22:Food,23:Baby,24:Soft Skin,"
    "25:Candlelight,26:Starry Night,27:High Sensitivity,28:Panorama Assist,29:Underwater";

// Entries 1 to 29 repeat PanasonicShootingModeCodes word for word, with "Off" added in front and
// the later scenes behind, so a rewording of a shared mode has to be made in both literals. Above
// 37 the keys have holes: 38, 40, 47, 49, 50, 53, 54, 56, 58, 61 and 65 are not listed, and a
// value of 47 yields no text even though 46 and 48 do. Similar names are separate modes, such as
// "Panorama Assist" at 28 and "Panorama" at 62.
inline constexpr char PanasonicSceneModeCodes[] =
    "0:Off,1:Normal,2:Portrait,3:Scenery,4:Sports,5:Night Portrait,6:Program,7:Aperture Priority,"
    "8:Shutter Priority,9:Macro,10:Spot,11:Manual,12:Movie Preview,13:Panning,14:Simple,15:Color Effects,"
    "16:Self Portrait,17:Economy,18:Fireworks,19:Party,20:Snow,21:Night Scenery,22:Food,23:Baby,24:Soft Skin,"
    "25:Candlelight,26:Starry Night,27:High Sensitivity,28:Panorama Assist,29:Underwater,30:Beach,"
    "31:Aerial Photo,32:Sunset,33:Pet,34:Intelligent ISO,35:Clipboard,36:High Speed Continuous Shooting,"
    "37:Intelligent Auto,39:Multi-aspect,41:Transform,42:Flash Burst,43:Pin Hole,44:Film Grain,45:My Color,"
    "46:Photo Frame,48:Movie,51:HDR,52:Peripheral Defocus,55:Handheld Night Shot,57:3D,59:Creative Control,"
    "60:Intelligent Auto Plus,62:Panorama,63:Glass Through,64:HDR,66:Digital Filter,67:Clear Portrait,"
    "68:Silky Skin,69:Backlit Softness,70:Clear in Backlight,71:Relaxing Tone,72:Sweet Child's Face,"
    "73:Distinct Scenery,74:Bright Blue Sky,75:Romantic Sunset Glow,76:Vivid Sunset Glow,77:Glistening Water,"
    "78:Clear Nightscape,79:Cool Night Sky,80:Warm Glowing Nightscape,81:Artistic Nightscape,"
    "82:Glittering Illuminations,83:Clear Night Portrait,84:Soft Image of a Flower,85:Appetizing Food,"
    "86:Cute Dessert,87:Freeze Animal Motion,88:Clear Sports Shot,89:Monochrome";

// Sony bodies read the Minolta mount numbers and one more.
#define ZF_MINOLTA_LENS_IDS \
    "0:28-85mm F3.5-4.5,1:AF80-200mm F2.8G,2:Minolta AF 28-70mm F2.8 G,3:Minolta AF 28-80mm F4-5.6," \
    "4:Minolta AF 85mm F1.4G,5:Minolta AF 35-70mm F3.5-4.5 [II],6:Minolta AF 24-85mm F3.5-4.5 [New]," \
    "7:Minolta AF 100-300mm F4.5-5.6 APO [New] or 100-400mm or Sigma Lens," \
    "8:Minolta AF 70-210mm F4.5-5.6 [II],9:Minolta AF 50mm F3.5 Macro,10:Minolta AF 28-105mm F3.5-4.5 [New]," \
    "11:Minolta AF 300mm F4 HS-APO G,12:Minolta AF 100mm F2.8 Soft Focus," \
    "13:Minolta AF 75-300mm F4.5-5.6 (New or II),14:Minolta AF 100-400mm F4.5-6.7 APO," \
    "15:Minolta AF 400mm F4.5 HS-APO G,16:Minolta AF 17-35mm F3.5 G,17:Minolta AF 20-35mm F3.5-4.5," \
    "18:Minolta AF 28-80mm F3.5-5.6 II,19:Minolta AF 35mm F1.4 G,20:Minolta/Sony 135mm F2.8 [T4.5] STF," \
    "22:Minolta AF 35-80mm F4-5.6 II,23:Minolta AF 200mm F4 Macro APO G," \
    "24:Minolta/Sony AF 24-105mm F3.5-4.5 (D) or Sigma or Tamron Lens," \
    "25:Minolta AF 100-300mm F4.5-5.6 APO (D) or Sigma Lens,27:Minolta AF 85mm F1.4 G (D)," \
    "28:Minolta/Sony AF 100mm F2.8 Macro (D) or Tamron Lens,29:Minolta/Sony AF 75-300mm F4.5-5.6 (D)," \
    "30:Minolta AF 28-80mm F3.5-5.6 (D) or Sigma Lens,31:Minolta/Sony AF 50mm F2.8 Macro (D) or F3.5," \
    "32:Minolta/Sony AF 300mm F2.8 G or 1.5x Teleconverter,33:Minolta/Sony AF 70-200mm F2.8 G," \
    "35:Minolta AF 85mm F1.4 G (D) Limited,36:Minolta AF 28-100mm F3.5-5.6 (D)," \
    "38:Minolta AF 17-35mm F2.8-4 (D),39:Minolta AF 28-75mm F2.8 (D)," \
    "40:Minolta/Sony AF DT 18-70mm F3.5-5.6 (D),41:Minolta/Sony AF DT 11-18mm F4.5-5.6 (D) or Tamron Lens," \
    "42:Minolta/Sony AF DT 18-200mm F3.5-6.3 (D),43:Sony 35mm F1.4 G (SAL35F14G)," \
    "44:Sony 50mm F1.4 (SAL50F14),45:Carl Zeiss Planar T* 85mm F1.4 ZA (SAL85F14Z)," \
    "46:Carl Zeiss Vario-Sonnar T* DT 16-80mm F3.5-4.5 ZA (SAL1680Z)," \
    "47:Carl Zeiss Sonnar T* 135mm F1.8 ZA (SAL135F18Z)," \
    "48:Carl Zeiss Vario-Sonnar T* 24-70mm F2.8 ZA SSM (SAL2470Z) or Other Lens," \
    "49:Sony DT 55-200mm F4-5.6 (SAL55200),50:Sony DT 18-250mm F3.5-6.3 (SAL18250)," \
    "51:Sony DT 16-105mm F3.5-5.6 (SAL16105)," \
    "52:Sony 70-300mm F4.5-5.6 G SSM (SAL70300G) or G SSM II or Tamron Lens," \
    "53:Sony 70-400mm F4-5.6 G SSM (SAL70400G)," \
    "54:Carl Zeiss Vario-Sonnar T* 16-35mm F2.8 ZA SSM (SAL1635Z) or ZA SSM II," \
    "55:Sony DT 18-55mm F3.5-5.6 SAM (SAL1855) or SAM II,56:Sony DT 55-200mm F4-5.6 SAM (SAL55200-2)," \
    "57:Sony DT 50mm F1.8 SAM (SAL50F18) or Tamron Lens or Commlite CM-EF-NEX adapter," \
    "58:Sony DT 30mm F2.8 Macro SAM (SAL30M28),59:Sony 28-75mm F2.8 SAM (SAL2875)," \
    "60:Carl Zeiss Distagon T* 24mm F2 ZA SSM (SAL24F20Z),61:Sony 85mm F2.8 SAM (SAL85F28)," \
    "62:Sony DT 35mm F1.8 SAM (SAL35F18),63:Sony DT 16-50mm F2.8 SSM (SAL1650)," \
    "64:Sony 500mm F4 G SSM (SAL500F40G),65:Sony DT 18-135mm F3.5-5.6 SAM (SAL18135)," \
    "66:Sony 300mm F2.8 G SSM II (SAL300F28G2),67:Sony 70-200mm F2.8 G SSM II (SAL70200G2)," \
    "68:Sony DT 55-300mm F4.5-5.6 SAM (SAL55300),69:Sony 70-400mm F4-5.6 G SSM II (SAL70400G2)," \
    "70:Carl Zeiss Planar T* 50mm F1.4 ZA SSM (SAL50F14Z),128:Tamron or Sigma Lens (128)," \
    "129:Tamron Lens (129),131:Tamron 20-40mm F2.7-3.5 SP Aspherical IF,135:Vivitar 28-210mm F3.5-5.6," \
    "136:Tokina EMZ M100 AF 100mm F3.5,137:Cosina 70-210mm F2.8-4 AF,138:Soligor 19-35mm F3.5-4.5," \
    "139:Tokina AF 28-300mm F4-6.3,142:Cosina AF 70-300mm F4.5-5.6 MC," \
    "146:Voigtlander Macro APO-Lanthar 125mm F2.5 SL," \
    "194:Tamron SP AF 17-50mm F2.8 XR Di II LD Aspherical [IF]," \
    "202:Tamron SP AF 70-200mm F2.8 Di LD [IF] Macro,203:Tamron SP 70-200mm F2.8 Di USD," \
    "204:Tamron SP 24-70mm F2.8 Di USD,212:Tamron 28-300mm F3.5-6.3 Di PZD," \
    "213:Tamron 16-300mm F3.5-6.3 Di II PZD Macro,214:Tamron SP 150-600mm F5-6.3 Di USD," \
    "215:Tamron SP 15-30mm F2.8 Di USD,216:Tamron SP 45mm F1.8 Di USD,217:Tamron SP 35mm F1.8 Di USD," \
    "218:Tamron SP 90mm F2.8 Di Macro 1:1 USD (F017),220:Tamron SP 150-600mm F5-6.3 Di USD G2," \
    "224:Tamron SP 90mm F2.8 Di Macro 1:1 USD (F004),255:Tamron Lens (255)," \
    "18688:Sigma MC-11 SA-E Mount Converter with not-supported Sigma lens,25501:Minolta AF 50mm F1.7," \
    "25511:Minolta AF 35-70mm F4 or Other Lens,25521:Minolta AF 28-85mm F3.5-4.5 or Other Lens," \
    "25531:Minolta AF 28-135mm F4-4.5 or Other Lens,25541:Minolta AF 35-105mm F3.5-4.5," \
    "25551:Minolta AF 70-210mm F4 Macro or Sigma Lens,25561:Minolta AF 135mm F2.8," \
    "25571:Minolta/Sony AF 28mm F2.8,25581:Minolta AF 24-50mm F4,25601:Minolta AF 100-200mm F4.5," \
    "25611:Minolta AF 75-300mm F4.5-5.6 or Sigma Lens,25621:Minolta AF 50mm F1.4 [New]," \
    "25631:Minolta AF 300mm F2.8 APO or Sigma Lens,25641:Minolta AF 50mm F2.8 Macro or Sigma Lens," \
    "25651:Minolta AF 600mm F4 APO,25661:Minolta AF 24mm F2.8 or Sigma Lens," \
    "25721:Minolta/Sony AF 500mm F8 Reflex,25781:Minolta/Sony AF 16mm F2.8 Fisheye or Sigma Lens," \
    "25791:Minolta/Sony AF 20mm F2.8 or Tokina Lens," \
    "25811:Minolta AF 100mm F2.8 Macro [New] or Sigma or Tamron Lens,25851:Beroflex 35-135mm F3.5-4.5," \
    "25858:Minolta AF 35-105mm F3.5-4.5 New or Tamron Lens,25881:Minolta AF 70-210mm F3.5-4.5," \
    "25891:Minolta AF 80-200mm F2.8 APO or Tokina Lens," \
    "25901:Minolta AF 200mm F2.8 G APO + Minolta AF 1.4x APO or Other Lens + 1.4x,25911:Minolta AF 35mm F1.4," \
    "25921:Minolta AF 85mm F1.4 G (D),25931:Minolta AF 200mm F2.8 APO,25941:Minolta AF 3x-1x F1.7-2.8 Macro," \
    "25961:Minolta AF 28mm F2,25971:Minolta AF 35mm F2 [New],25981:Minolta AF 100mm F2," \
    "26011:Minolta AF 200mm F2.8 G APO + Minolta AF 2x APO or Other Lens + 2x," \
    "26041:Minolta AF 80-200mm F4.5-5.6,26051:Minolta AF 35-80mm F4-5.6,26061:Minolta AF 100-300mm F4.5-5.6," \
    "26071:Minolta AF 35-80mm F4-5.6,26081:Minolta AF 300mm F2.8 HS-APO G,26091:Minolta AF 600mm F4 HS-APO G," \
    "26121:Minolta AF 200mm F2.8 HS-APO G,26131:Minolta AF 50mm F1.7 New," \
    "26151:Minolta AF 28-105mm F3.5-4.5 xi,26161:Minolta AF 35-200mm F4.5-5.6 xi," \
    "26181:Minolta AF 28-80mm F4-5.6 xi,26191:Minolta AF 80-200mm F4.5-5.6 xi," \
    "26201:Minolta AF 28-70mm F2.8 G,26211:Minolta AF 100-300mm F4.5-5.6 xi," \
    "26241:Minolta AF 35-80mm F4-5.6 Power Zoom,26281:Minolta AF 80-200mm F2.8 HS-APO G," \
    "26291:Minolta AF 85mm F1.4 New,26311:Minolta AF 100-300mm F4.5-5.6 APO,26321:Minolta AF 24-50mm F4 New," \
    "26381:Minolta AF 50mm F2.8 Macro New,26391:Minolta AF 100mm F2.8 Macro," \
    "26411:Minolta/Sony AF 20mm F2.8 New,26421:Minolta AF 24mm F2.8 New," \
    "26441:Minolta AF 100-400mm F4.5-6.7 APO,26621:Minolta AF 50mm F1.4 New,26671:Minolta AF 35mm F2 New," \
    "26681:Minolta AF 28mm F2 New,26721:Minolta AF 24-105mm F3.5-4.5 (D)," \
    "30464:Metabones Canon EF Speed Booster,45671:Tokina 70-210mm F4-5.6," \
    "45681:Tokina AF 35-200mm F4-5.6 Zoom SD,45701:Tamron AF 35-135mm F3.5-4.5," \
    "45711:Vivitar 70-210mm F4.5-5.6,45741:2x Teleconverter or Tamron or Tokina Lens," \
    "45751:1.4x Teleconverter,45851:Tamron SP AF 300mm F2.8 LD IF," \
    "45861:Tamron SP AF 35-105mm F2.8 LD Aspherical IF,45871:Tamron AF 70-210mm F2.8 SP LD," \
    "48128:Metabones Canon EF Speed Booster Ultra,61184:Canon EF Adapter," \
    "65280:Sigma 16mm F2.8 Filtermatic Fisheye,65535:E-Mount T-Mount Other Lens or no lens," \
    "7.1:Minolta AF 100-400mm F4.5-6.7 APO,7.2:Sigma AF 100-300mm F4 EX DG IF,24.1:Sigma 18-50mm F2.8," \
    "24.2:Sigma 17-70mm F2.8-4.5 DC Macro"

// Whole keys reach up to 65535, so the lens number has to be read as an unsigned 16-bit value; as
// a signed one, the entry for other lenses or no lens would be looked up as -1 and missed. Several
// lenses can share a number, and then the whole key carries a combined text: 7 names a 100-300mm,
// a 100-400mm and a Sigma lens. The entries 7.1 and 7.2 at the end name the last two singly. An
// integer never equals such a key, so a plain lookup of 7 gives the combined text.
inline constexpr char MinoltaLensIDCodes[] = ZF_MINOLTA_LENS_IDS;

// The macro's text ends without a comma, so the added literal begins with one; without it the new
// key would be glued to the last lens name, "DC Macro", and the entry would be lost inside that
// text. Because both constants expand the same macro, a lens added there appears in the Minolta
// and the Sony list at once, while one placed in this literal stays with Sony. The macro must
// remain defined down to this line; removing it afterwards does not affect the finished constants
// and keeps the name out of including files.
inline constexpr char SonyLensIDCodes[] = ZF_MINOLTA_LENS_IDS ",1868:Sigma MC-11 SA-E Mount Converter with not-supported Sigma lens";

#undef ZF_MINOLTA_LENS_IDS

// The keys cover 0 to 70 without a gap, but not in order: 24, "Berlin", stands directly behind 0,
// and 23 is followed by 25. Treating the list as an array would therefore go wrong from the second
// entry on: value 1 would give "Berlin" instead of "Honolulu", and each value up to 24 would be
// one city off, while from 25 on index and key agree again. That makes the slip easy to overlook
// in a test that uses only high numbers, such as 56 for "Tokyo".
inline constexpr char PentaxCityCodes[] =
    "0:Pago Pago,24:Berlin,1:Honolulu,2:Anchorage,3:Vancouver,4:San Francisco,5:Los Angeles,6:Calgary,"
    "7:Denver,8:Mexico City,9:Chicago,10:Miami,11:Toronto,12:New York,13:Santiago,14:Caracus,15:Halifax,"
    "16:Buenos Aires,17:Sao Paulo,18:Rio de Janeiro,19:Madrid,20:London,21:Paris,22:Milan,23:Rome,"
    "25:Johannesburg,26:Istanbul,27:Cairo,28:Jerusalem,29:Moscow,30:Jeddah,31:Tehran,32:Dubai,33:Karachi,"
    "34:Kabul,35:Male,36:Delhi,37:Colombo,38:Kathmandu,39:Dacca,40:Yangon,41:Bangkok,42:Kuala Lumpur,"
    "43:Vientiane,44:Singapore,45:Phnom Penh,46:Ho Chi Minh,47:Jakarta,48:Hong Kong,49:Perth,50:Beijing,"
    "51:Shanghai,52:Manila,53:Taipei,54:Seoul,55:Adelaide,56:Tokyo,57:Guam,58:Sydney,59:Noumea,60:Wellington,"
    "61:Auckland,62:Lima,63:Dakar,64:Algiers,65:Helsinki,66:Athens,67:Nairobi,68:Amsterdam,69:Stockholm,"
    "70:Lisbon";

// Three numbers form the key, and the third is 0 in all entries yet must be present for a match.
// The first number changes the meaning of the second: 0*4*0 is "Standard", 1*4*0 is "Auto PICT
// (Standard)", and 2*22*0 is "Shallow DOF (HyP)" although 0*22*0 is not listed. Falling back on
// the second number alone would thus show wrong modes. Texts are not unique either, as "Program"
// belongs to 0*0*0 and 1*0*0 and "Sunset" to 0*14*0 and 0*24*0, so the number cannot be recovered
// from the name.
inline constexpr char PentaxPictureModeCodes[] =
    "0*0*0:Program,1*0*0:Program,0*1*0:Hi-speed Program,0*2*0:DOF Program,0*3*0:MTF Program,0*4*0:Standard,"
    "0*5*0:Portrait,0*6*0:Landscape,0*7*0:Macro,0*8*0:Sport,0*9*0:Night Scene Portrait,0*10*0:No Flash,"
    "0*11*0:Night Scene,0*12*0:Surf & Snow,0*13*0:Text,0*14*0:Sunset,0*15*0:Kids,0*16*0:Pet,"
    "0*17*0:Candlelight,0*18*0:Museum,0*19*0:Food,0*20*0:Stage Lighting,0*21*0:Night Snap,0*23*0:Blue Sky,"
    "0*24*0:Sunset,0*26*0:Night Scene HDR,0*27*0:HDR,0*28*0:Quick Macro,0*29*0:Forest,"
    "0*30*0:Backlight Silhouette,1*4*0:Auto PICT (Standard),1*5*0:Auto PICT (Portrait),"
    "1*6*0:Auto PICT (Landscape),1*7*0:Auto PICT (Macro),1*8*0:Auto PICT (Sport),2*0*0:Program (HyP),"
    "2*1*0:Hi-speed Program (HyP),2*2*0:DOF Program (HyP),2*3*0:MTF Program (HyP),2*22*0:Shallow DOF (HyP),"
    "3*0*0:Green Mode,4*0*0:Shutter Speed Priority,5*0*0:Aperture Priority,6*0*0:Program Tv Shift,"
    "7*0*0:Program Av Shift,8*0*0:Manual,9*0*0:Bulb,10*0*0:Aperture Priority Off-Auto-Aperture";

// Both numbers count: 7*242 and 8*242 are the same 16-50mm lens, but only the first is marked "SDM
// unused". A key must be compared from the start of its entry, because 1*1 is not listed while the
// characters "1*1:" occur inside "21*1:01 Standard Prime". Shared numbers have a general entry
// followed by candidates, as 3*44 "Sigma or Tamron Lens" with 3*44.1 to 3*44.7. Texts may hold
// asterisks, colons and bars of their own, as in "PENTAX-DA*", "Macro 1:2" and "HSM | C"; these
// separate nothing.
inline constexpr char PentaxLensTypeCodes[] =
    "0*0:M-42 or No Lens,0*1:K/M Lens,1*0:K or M Lens,2*0:A Series Lens,3*0:Sigma,"
    "3*17:smc PENTAX-FA SOFT 85mm F2.8,3*18:smc PENTAX-F 1.7X AF ADAPTER,3*19:smc PENTAX-F 24-50mm F4,"
    "3*20:smc PENTAX-F 35-80mm F4-5.6,3*21:smc PENTAX-F 80-200mm F4.7-5.6,"
    "3*22:smc PENTAX-F FISH-EYE 17-28mm F3.5-4.5,3*23:smc PENTAX-F 100-300mm F4.5-5.6 or Sigma Lens,"
    "3*23.1:Sigma AF 28-300mm F3.5-5.6 DL IF,3*23.2:Sigma AF 28-300mm F3.5-6.3 DG IF Macro,"
    "3*23.3:Tokina 80-200mm F2.8 ATX-Pro,3*24:smc PENTAX-F 35-135mm F3.5-4.5,"
    "3*25:smc PENTAX-F 35-105mm F4-5.6 or Sigma or Tokina Lens,3*25.1:Sigma 55-200mm F4-5.6 DC,"
    "3*25.2:Sigma AF 28-300mm F3.5-5.6 DL IF,3*25.3:Sigma AF 28-300mm F3.5-6.3 DL IF,"
    "3*25.4:Sigma AF 28-300mm F3.5-6.3 DG IF Macro,3*25.5:Tokina 80-200mm F2.8 ATX-Pro,"
    "3*26:smc PENTAX-F* 250-600mm F5.6 ED[IF],3*27:smc PENTAX-F 28-80mm F3.5-4.5 or Tokina Lens,"
    "3*27.1:Tokina AT-X Pro AF 28-70mm F2.6-2.8,3*28:smc PENTAX-F 35-70mm F3.5-4.5 or Tokina Lens,"
    "3*28.1:Tokina 19-35mm F3.5-4.5 AF,3*28.2:Tokina AT-X AF 400mm F5.6,"
    "3*29:PENTAX-F 28-80mm F3.5-4.5 or Sigma or Tokina Lens,3*29.1:Sigma AF 18-125mm F3.5-5.6 DC,"
    "3*29.2:Tokina AT-X PRO 28-70mm F2.6-2.8,3*30:PENTAX-F 70-200mm F4-5.6,"
    "3*31:smc PENTAX-F 70-210mm F4-5.6 or Tokina or Takumar Lens,3*31.1:Tokina AF 730 75-300mm F4.5-5.6,"
    "3*31.2:Takumar-F 70-210mm F4-5.6,3*32:smc PENTAX-F 50mm F1.4,3*33:smc PENTAX-F 50mm F1.7,"
    "3*34:smc PENTAX-F 135mm F2.8 [IF],3*35:smc PENTAX-F 28mm F2.8,3*36:Sigma 20mm F1.8 EX DG Aspherical RF,"
    "3*38:smc PENTAX-F* 300mm F4.5 ED[IF],3*39:smc PENTAX-F* 600mm F4 ED[IF],"
    "3*40:smc PENTAX-F Macro 100mm F2.8,3*41:smc PENTAX-F Macro 50mm F2.8 or Sigma Lens,"
    "3*41.1:Sigma 50mm F2.8 Macro,3*42:Sigma 300mm F2.8 EX DG APO IF,3*44:Sigma or Tamron Lens (3 44),"
    "3*44.1:Sigma AF 10-20mm F4-5.6 EX DC,3*44.2:Sigma 12-24mm F4.5-5.6 EX DG,"
    "3*44.3:Sigma 17-70mm F2.8-4.5 DC Macro,3*44.4:Sigma 18-50mm F3.5-5.6 DC,"
    "3*44.5:Sigma 17-35mm F2.8-4 EX DG,3*44.6:Tamron 35-90mm F4-5.6 AF,"
    "3*44.7:Sigma AF 18-35mm F3.5-4.5 Aspherical,3*46:Sigma or Samsung Lens (3 46),"
    "3*46.1:Sigma APO 70-200mm F2.8 EX,3*46.2:Sigma EX APO 100-300mm F4 IF,"
    "3*46.3:Samsung/Schneider D-XENON 50-200mm F4-5.6 ED,3*50:smc PENTAX-FA 28-70mm F4 AL,"
    "3*51:Sigma 28mm F1.8 EX DG Aspherical Macro,3*52:smc PENTAX-FA 28-200mm F3.8-5.6 AL[IF] or Tamron Lens,"
    "3*52.1:Tamron AF LD 28-200mm F3.8-5.6 [IF] Aspherical (171D),3*53:smc PENTAX-FA 28-80mm F3.5-5.6 AL,"
    "3*247:smc PENTAX-DA FISH-EYE 10-17mm F3.5-4.5 ED[IF],3*248:smc PENTAX-DA 12-24mm F4 ED AL[IF],"
    "3*250:smc PENTAX-DA 50-200mm F4-5.6 ED,3*251:smc PENTAX-DA 40mm F2.8 Limited,"
    "3*252:smc PENTAX-DA 18-55mm F3.5-5.6 AL,3*253:smc PENTAX-DA 14mm F2.8 ED[IF],"
    "3*254:smc PENTAX-DA 16-45mm F4 ED AL,3*255:Sigma Lens (3 255),3*255.1:Sigma 18-200mm F3.5-6.3 DC,"
    "3*255.2:Sigma DL-II 35-80mm F4-5.6,3*255.3:Sigma DL Zoom 75-300mm F4-5.6,"
    "3*255.4:Sigma DF EX Aspherical 28-70mm F2.8,3*255.5:Sigma AF Tele 400mm F5.6 Multi-coated,"
    "3*255.6:Sigma 24-60mm F2.8 EX DG,3*255.7:Sigma 70-300mm F4-5.6 Macro,3*255.8:Sigma 55-200mm F4-5.6 DC,"
    "3*255.9:Sigma 18-50mm F2.8 EX DC,4*1:smc PENTAX-FA SOFT 28mm F2.8,4*2:smc PENTAX-FA 80-320mm F4.5-5.6,"
    "4*3:smc PENTAX-FA 43mm F1.9 Limited,4*6:smc PENTAX-FA 35-80mm F4-5.6,4*8:Irix 150mm F2.8 Macro,"
    "4*9:Irix 11mm F4 Firefly,4*10:Irix 15mm F2.4,4*12:smc PENTAX-FA 50mm F1.4,"
    "4*15:smc PENTAX-FA 28-105mm F4-5.6 [IF],4*16:Tamron AF 80-210mm F4-5.6 (178D),"
    "4*19:Tamron SP AF 90mm F2.8 (172E),4*20:smc PENTAX-FA 28-80mm F3.5-5.6,"
    "4*21:Cosina AF 100-300mm F5.6-6.7,4*22:Tokina 28-80mm F3.5-5.6,4*23:smc PENTAX-FA 20-35mm F4 AL,"
    "4*24:smc PENTAX-FA 77mm F1.8 Limited,4*25:Tamron SP AF 14mm F2.8,"
    "4*26:smc PENTAX-FA Macro 100mm F3.5 or Cosina Lens,4*26.1:Cosina 100mm F3.5 Macro,"
    "4*27:Tamron AF 28-300mm F3.5-6.3 LD Aspherical[IF] Macro (185D/285D),4*28:smc PENTAX-FA 35mm F2 AL,"
    "4*29:Tamron AF 28-200mm F3.8-5.6 LD Super II Macro (371D),4*34:smc PENTAX-FA 24-90mm F3.5-4.5 AL[IF],"
    "4*35:smc PENTAX-FA 100-300mm F4.7-5.8,4*36:Tamron AF 70-300mm F4-5.6 LD Macro 1:2,"
    "4*37:Tamron SP AF 24-135mm F3.5-5.6 AD AL (190D),4*38:smc PENTAX-FA 28-105mm F3.2-4.5 AL[IF],"
    "4*39:smc PENTAX-FA 31mm F1.8 AL Limited,"
    "4*41:Tamron AF 28-200mm Super Zoom F3.8-5.6 Aspherical XR [IF] Macro (A03),"
    "4*43:smc PENTAX-FA 28-90mm F3.5-5.6,4*44:smc PENTAX-FA J 75-300mm F4.5-5.8 AL,4*45:Tamron Lens (4 45),"
    "4*45.1:Tamron 28-300mm F3.5-6.3 Ultra zoom XR,"
    "4*45.2:Tamron AF 28-300mm F3.5-6.3 XR Di LD Aspherical [IF] Macro,"
    "4*46:smc PENTAX-FA J 28-80mm F3.5-5.6 AL,4*47:smc PENTAX-FA J 18-35mm F4-5.6 AL,"
    "4*49:Tamron SP AF 28-75mm F2.8 XR Di LD Aspherical [IF] Macro,4*51:smc PENTAX-D FA 50mm F2.8 Macro,"
    "4*52:smc PENTAX-D FA 100mm F2.8 Macro,4*55:Samsung/Schneider D-XENOGON 35mm F2,"
    "4*56:Samsung/Schneider D-XENON 100mm F2.8 Macro,4*75:Tamron SP AF 70-200mm F2.8 Di LD [IF] Macro (A001),"
    "4*214:smc PENTAX-DA 35mm F2.4 AL,4*229:smc PENTAX-DA 18-55mm F3.5-5.6 AL II,"
    "4*230:Tamron SP AF 17-50mm F2.8 XR Di II,4*231:smc PENTAX-DA 18-250mm F3.5-6.3 ED AL [IF],"
    "4*237:Samsung/Schneider D-XENOGON 10-17mm F3.5-4.5,"
    "4*239:Samsung/Schneider D-XENON 12-24mm F4 ED AL [IF],"
    "4*242:smc PENTAX-DA* 16-50mm F2.8 ED AL [IF] SDM (SDM unused),4*243:smc PENTAX-DA 70mm F2.4 Limited,"
    "4*244:smc PENTAX-DA 21mm F3.2 AL Limited,4*245:Samsung/Schneider D-XENON 50-200mm F4-5.6,"
    "4*246:Samsung/Schneider D-XENON 18-55mm F3.5-5.6,4*247:smc PENTAX-DA FISH-EYE 10-17mm F3.5-4.5 ED[IF],"
    "4*248:smc PENTAX-DA 12-24mm F4 ED AL [IF],4*249:Tamron XR DiII 18-200mm F3.5-6.3 (A14),"
    "4*250:smc PENTAX-DA 50-200mm F4-5.6 ED,4*251:smc PENTAX-DA 40mm F2.8 Limited,"
    "4*252:smc PENTAX-DA 18-55mm F3.5-5.6 AL,4*253:smc PENTAX-DA 14mm F2.8 ED[IF],"
    "4*254:smc PENTAX-DA 16-45mm F4 ED AL,5*1:smc PENTAX-FA* 24mm F2 AL[IF],5*2:smc PENTAX-FA 28mm F2.8 AL,"
    "5*3:smc PENTAX-FA 50mm F1.7,5*4:smc PENTAX-FA 50mm F1.4,5*5:smc PENTAX-FA* 600mm F4 ED[IF],"
    "5*6:smc PENTAX-FA* 300mm F4.5 ED[IF],5*7:smc PENTAX-FA 135mm F2.8 [IF],"
    "5*8:smc PENTAX-FA Macro 50mm F2.8,5*9:smc PENTAX-FA Macro 100mm F2.8,5*10:smc PENTAX-FA* 85mm F1.4 [IF],"
    "5*11:smc PENTAX-FA* 200mm F2.8 ED[IF],5*12:smc PENTAX-FA 28-80mm F3.5-4.7,"
    "5*13:smc PENTAX-FA 70-200mm F4-5.6,5*14:smc PENTAX-FA* 250-600mm F5.6 ED[IF],"
    "5*15:smc PENTAX-FA 28-105mm F4-5.6,5*16:smc PENTAX-FA 100-300mm F4.5-5.6,"
    "5*98:smc PENTAX-FA 100-300mm F4.5-5.6,6*1:smc PENTAX-FA* 85mm F1.4 [IF],"
    "6*2:smc PENTAX-FA* 200mm F2.8 ED[IF],6*3:smc PENTAX-FA* 300mm F2.8 ED[IF],"
    "6*4:smc PENTAX-FA* 28-70mm F2.8 AL,6*5:smc PENTAX-FA* 80-200mm F2.8 ED[IF],"
    "6*6:smc PENTAX-FA* 28-70mm F2.8 AL,6*7:smc PENTAX-FA* 80-200mm F2.8 ED[IF],"
    "6*8:smc PENTAX-FA 28-70mm F4AL,6*9:smc PENTAX-FA 20mm F2.8,6*10:smc PENTAX-FA* 400mm F5.6 ED[IF],"
    "6*13:smc PENTAX-FA* 400mm F5.6 ED[IF],6*14:smc PENTAX-FA* Macro 200mm F4 ED[IF],"
    "7*0:smc PENTAX-DA 21mm F3.2 AL Limited,7*58:smc PENTAX-D FA Macro 100mm F2.8 WR,"
    "7*75:Tamron SP AF 70-200mm F2.8 Di LD [IF] Macro (A001),7*201:smc Pentax-DA L 50-200mm F4-5.6 ED WR,"
    "7*202:smc PENTAX-DA L 18-55mm F3.5-5.6 AL WR,7*203:HD PENTAX-DA 55-300mm F4-5.8 ED WR,"
    "7*204:HD PENTAX-DA 15mm F4 ED AL Limited,7*205:HD PENTAX-DA 35mm F2.8 Macro Limited,"
    "7*206:HD PENTAX-DA 70mm F2.4 Limited,7*207:HD PENTAX-DA 21mm F3.2 ED AL Limited,"
    "7*208:HD PENTAX-DA 40mm F2.8 Limited,7*212:smc PENTAX-DA 50mm F1.8,7*213:smc PENTAX-DA 40mm F2.8 XS,"
    "7*214:smc PENTAX-DA 35mm F2.4 AL,7*216:smc PENTAX-DA L 55-300mm F4-5.8 ED,"
    "7*217:smc PENTAX-DA 50-200mm F4-5.6 ED WR,7*218:smc PENTAX-DA 18-55mm F3.5-5.6 AL WR,"
    "7*220:Tamron SP AF 10-24mm F3.5-4.5 Di II LD Aspherical [IF],7*221:smc PENTAX-DA L 50-200mm F4-5.6 ED,"
    "7*222:smc PENTAX-DA L 18-55mm F3.5-5.6,7*223:Samsung/Schneider D-XENON 18-55mm F3.5-5.6 II,"
    "7*224:smc PENTAX-DA 15mm F4 ED AL Limited,7*225:Samsung/Schneider D-XENON 18-250mm F3.5-6.3,"
    "7*226:smc PENTAX-DA* 55mm F1.4 SDM (SDM unused),7*227:smc PENTAX-DA* 60-250mm F4 [IF] SDM (SDM unused),"
    "7*228:Samsung 16-45mm F4 ED,7*229:smc PENTAX-DA 18-55mm F3.5-5.6 AL II,"
    "7*230:Tamron AF 17-50mm F2.8 XR Di-II LD (Model A16),7*231:smc PENTAX-DA 18-250mm F3.5-6.3 ED AL [IF],"
    "7*233:smc PENTAX-DA 35mm F2.8 Macro Limited,7*234:smc PENTAX-DA* 300mm F4 ED [IF] SDM (SDM unused),"
    "7*235:smc PENTAX-DA* 200mm F2.8 ED [IF] SDM (SDM unused),7*236:smc PENTAX-DA 55-300mm F4-5.8 ED,"
    "7*238:Tamron AF 18-250mm F3.5-6.3 Di II LD Aspherical [IF] Macro,"
    "7*241:smc PENTAX-DA* 50-135mm F2.8 ED [IF] SDM (SDM unused),"
    "7*242:smc PENTAX-DA* 16-50mm F2.8 ED AL [IF] SDM (SDM unused),7*243:smc PENTAX-DA 70mm F2.4 Limited,"
    "7*244:smc PENTAX-DA 21mm F3.2 AL Limited,8*0:Sigma 50-150mm F2.8 II APO EX DC HSM,"
    "8*3:Sigma 18-125mm F3.8-5.6 DC HSM,8*4:Sigma 50mm F1.4 EX DG HSM,8*6:Sigma 4.5mm F2.8 EX DC Fisheye,"
    "8*7:Sigma 24-70mm F2.8 IF EX DG HSM,8*8:Sigma 18-250mm F3.5-6.3 DC OS HSM,"
    "8*11:Sigma 10-20mm F3.5 EX DC HSM,8*12:Sigma 70-300mm F4-5.6 DG OS,"
    "8*13:Sigma 120-400mm F4.5-5.6 APO DG OS HSM,8*14:Sigma 17-70mm F2.8-4.0 DC Macro OS HSM,"
    "8*15:Sigma 150-500mm F5-6.3 APO DG OS HSM,8*16:Sigma 70-200mm F2.8 EX DG Macro HSM II,"
    "8*17:Sigma 50-500mm F4.5-6.3 DG OS HSM,8*18:Sigma 8-16mm F4.5-5.6 DC HSM,"
    "8*20:Sigma 18-50mm F2.8-4.5 DC HSM,8*21:Sigma 17-50mm F2.8 EX DC OS HSM,8*22:Sigma 85mm F1.4 EX DG HSM,"
    "8*23:Sigma 70-200mm F2.8 APO EX DG OS HSM,8*24:Sigma 17-70mm F2.8-4 DC Macro OS HSM,"
    "8*25:Sigma 17-50mm F2.8 EX DC HSM,8*27:Sigma 18-200mm F3.5-6.3 II DC HSM,"
    "8*28:Sigma 18-250mm F3.5-6.3 DC Macro HSM,8*29:Sigma 35mm F1.4 DG HSM,"
    "8*30:Sigma 17-70mm F2.8-4 DC Macro HSM | C,8*31:Sigma 18-35mm F1.8 DC HSM,"
    "8*32:Sigma 30mm F1.4 DC HSM | A,8*33:Sigma 18-200mm F3.5-6.3 DC Macro HSM,"
    "8*34:Sigma 18-300mm F3.5-6.3 DC Macro HSM,8*59:HD PENTAX-D FA 150-450mm F4.5-5.6 ED DC AW,"
    "8*60:HD PENTAX-D FA* 70-200mm F2.8 ED DC AW,8*61:HD PENTAX-D FA 28-105mm F3.5-5.6 ED DC WR,"
    "8*62:HD PENTAX-D FA 24-70mm F2.8 ED SDM WR,8*63:HD PENTAX-D FA 15-30mm F2.8 ED SDM WR,"
    "8*64:HD PENTAX-D FA* 50mm F1.4 SDM AW,8*65:HD PENTAX-D FA 70-210mm F4 ED SDM WR,"
    "8*66:HD PENTAX-D FA 85mm F1.4 ED SDM AW,8*67:HD PENTAX-D FA 21mm F2.4 ED Limited DC WR,"
    "8*195:HD PENTAX DA* 16-50mm F2.8 ED PLM AW,8*196:HD PENTAX-DA* 11-18mm F2.8 ED DC AW,"
    "8*197:HD PENTAX-DA 55-300mm F4.5-6.3 ED PLM WR RE,8*198:smc PENTAX-DA L 18-50mm F4-5.6 DC WR RE,"
    "8*199:HD PENTAX-DA 18-50mm F4-5.6 DC WR RE,8*200:HD PENTAX-DA 16-85mm F3.5-5.6 ED DC WR,"
    "8*209:HD PENTAX-DA 20-40mm F2.8-4 ED Limited DC WR,8*210:smc PENTAX-DA 18-270mm F3.5-6.3 ED SDM,"
    "8*211:HD PENTAX-DA 560mm F5.6 ED AW,8*215:smc PENTAX-DA 18-135mm F3.5-5.6 ED AL [IF] DC WR,"
    "8*226:smc PENTAX-DA* 55mm F1.4 SDM,8*227:smc PENTAX-DA* 60-250mm F4 [IF] SDM,"
    "8*232:smc PENTAX-DA 17-70mm F4 AL [IF] SDM,8*234:smc PENTAX-DA* 300mm F4 ED [IF] SDM,"
    "8*235:smc PENTAX-DA* 200mm F2.8 ED [IF] SDM,8*241:smc PENTAX-DA* 50-135mm F2.8 ED [IF] SDM,"
    "8*242:smc PENTAX-DA* 16-50mm F2.8 ED AL [IF] SDM,8*255:Sigma Lens (8 255),"
    "8*255.1:Sigma 70-200mm F2.8 EX DG Macro HSM II,8*255.2:Sigma 150-500mm F5-6.3 DG APO [OS] HSM,"
    "8*255.3:Sigma 50-150mm F2.8 II APO EX DC HSM,8*255.4:Sigma 4.5mm F2.8 EX DC HSM Circular Fisheye,"
    "8*255.5:Sigma 50-200mm F4-5.6 DC OS,8*255.6:Sigma 24-70mm F2.8 EX DG HSM,9*0:645 Manual Lens,"
    "9*3:HD PENTAX-FA 43mm F1.9 Limited,9*24:HD PENTAX-FA 77mm F1.8 Limited,"
    "9*39:HD PENTAX-FA 31mm F1.8 AL Limited,9*247:HD PENTAX-DA FISH-EYE 10-17mm F3.5-4.5 ED [IF],"
    "10*0:645 A Series Lens,11*1:smc PENTAX-FA 645 75mm F2.8,11*2:smc PENTAX-FA 645 45mm F2.8,"
    "11*3:smc PENTAX-FA* 645 300mm F4 ED [IF],11*4:smc PENTAX-FA 645 45-85mm F4.5,"
    "11*5:smc PENTAX-FA 645 400mm F5.6 ED [IF],11*7:smc PENTAX-FA 645 Macro 120mm F4,"
    "11*8:smc PENTAX-FA 645 80-160mm F4.5,11*9:smc PENTAX-FA 645 200mm F4 [IF],"
    "11*10:smc PENTAX-FA 645 150mm F2.8 [IF],11*11:smc PENTAX-FA 645 35mm F3.5 AL [IF],"
    "11*12:smc PENTAX-FA 645 300mm F5.6 ED [IF],11*14:smc PENTAX-FA 645 55-110mm F5.6,"
    "11*16:smc PENTAX-FA 645 33-55mm F4.5 AL,11*17:smc PENTAX-FA 645 150-300mm F5.6 ED [IF],"
    "11*21:HD PENTAX-D FA 645 35mm F3.5 AL [IF],13*18:smc PENTAX-D FA 645 55mm F2.8 AL [IF] SDM AW,"
    "13*19:smc PENTAX-D FA 645 25mm F4 AL [IF] SDM AW,13*20:HD PENTAX-D FA 645 90mm F2.8 ED AW SR,"
    "13*253:HD PENTAX-DA 645 28-45mm F4.5 ED AW SR,13*254:smc PENTAX-DA 645 25mm F4 AL [IF] SDM AW,"
    "21*0:Pentax Q Manual Lens,21*1:01 Standard Prime 8.5mm F1.9,21*2:02 Standard Zoom 5-15mm F2.8-4.5,"
    "21*6:06 Telephoto Zoom 15-45mm F2.8,21*7:07 Mount Shield 11.5mm F9,21*8:08 Wide Zoom 3.8-5.9mm F3.7-4,"
    "21*233:Adapter Q for K-mount Lens,22*3:03 Fish-eye 3.2mm F5.6,22*4:04 Toy Lens Wide 6.3mm F7.1,"
    "22*5:05 Toy Lens Telephoto 18mm F8,31*1:GR Lens";

} // namespace zf::makercodes
