// TIFF, EXIF with its GPS properties, EXIF 2.3 and EXIF auxiliary, with the EXIF structure templates.

#include "xmp/schema/catalogue_rows_parts.h"

namespace zf::catalogue {

// All 25 entries carry their TIFF tag number. In tiff:YCbCrSubSampling a choice sets both a value
// and a list of elements: YCbCr4:2:0=#2[#2,#2] means value 2 with elements 2 and 2, which is why
// default=#2 and items=#2,#2 belong together and must change together. Resolutions are texts with
// the etRational editor, since a fraction such as 300/1 is kept as written. The degree signs in
// tiff:Orientation are not ASCII, so the bytes of these captions depend on the encoding this
// source is saved and compiled in.
const std::string_view TiffRows = R"(
tiff:ImageWidth: whole; tag=256; help=The width of the picture in pixels.
tiff:ImageLength: whole; tag=257; help=The height of the picture in pixels.
tiff:BitsPerSample: Seq of whole; tag=258; caption=Bits per Sample; help=The number of bits per component in each channel.
tiff:Compression: whole; edit=etComboBox; tag=259; default=#6; choices=Uncompressed=#1|JPEG Compressed=#6; help=The compression scheme.
tiff:PhotometricInterpretation: whole; edit=etComboBox; tag=262; default=#2; choices=RGB=#2|YCbCr=#6; help=The pixel composition.
tiff:Orientation: whole; edit=etComboBox; cascade=no; tag=274; default=#1; choices=Normal=#1|Rotated 180°=#3|Counter Clockwise 90°=#6|Clockwise 90°=#8|Normal Flipped=#2|Rotated 180° Flipped=#4|Counter Clockwise 90° Flipped=#5|Clockwise 90° Flipped=#7; help=The orientation of the picture.
tiff:SamplesPerPixel: whole; tag=277; caption=Samples per Pixel; help=The number of components per pixel.
tiff:PlanarConfiguration: whole; edit=etComboBox; tag=284; default=#2; choices=chunky=#1|planar=#2; help=The data arrangement of the components.
tiff:YCbCrSubSampling: Seq of whole; edit=etComboBox; elements=seq; tag=530; default=#2; items=#2,#2; caption=YCbCr Sub Sampling; choices=YCbCr4:2:2=#1[#2,#1]|YCbCr4:2:0=#2[#2,#2]; help=The sampling ratio of chrominance components.
tiff:YCbCrPositioning: whole; edit=etComboBox; tag=531; default=#1; caption=YCbCr Positioning; choices=centered=#1|co-sited=#2; help=The position of chrominance components relative to luminance.
tiff:XResolution: text; edit=etRational; tag=282; caption=X-Resolution; help=The horizontal resolution in pixels per unit.
tiff:YResolution: text; edit=etRational; tag=283; caption=Y-Resolution; help=The vertical resolution in pixels per unit.
tiff:ResolutionUnit: whole; edit=etComboBox; tag=296; default=#2; choices=unspecified=#1|inches=#2|centimeters=#3; help=The unit of the resolutions.
tiff:TransferFunction: Seq of whole; tag=301; help=Transfer function for image described in tabular style with 2*256 entries
tiff:WhitePoint: Seq of text; edit=etRational; tag=318; help=The chromaticity of the white point.
tiff:PrimaryChromaticities: Seq of text; edit=etRational; tag=319; help=The chromaticity of the three primary colours.
tiff:YCbCrCoefficients: Seq of text; edit=etRational; tag=529; caption=YCbCr Coefficients; help=The matrix coefficients for the transformation from RGB to YCbCr.
tiff:ReferenceBlackWhite: Seq of text; edit=etRational; tag=532; caption=Reference Black and White; help=The reference black point and white point values.
tiff:DateTime: datetime; tag=306; help=The date and time the picture file was changed.
tiff:ImageDescription: lang; edit=etMemo; tag=270; help=The title of the picture.
tiff:Make: text; tag=271; caption=Camera Make; help=The manufacturer of the recording equipment.
tiff:Model: text; tag=272; caption=Camera Model; help=The model name or number of the equipment.
tiff:Software: text; tag=305; help=The software or firmware used to generate the picture.
tiff:Artist: text; tag=315; help=The camera owner, photographer or picture creator.
tiff:Copyright: lang; tag=33432; help=The copyright notice of the picture.
)";

// There are 79 top-level entries here, and the GPS ones carry no tag. exif:ExifVersion uses texts,
// as the number #0210 would lose its leading zero. In exif:ComponentsConfiguration both choices
// have the value ~, so only their element lists, 4,5,6,0 and 1,2,3,0, tell them apart. A choice's
// value is not its position: Other in exif:MeteringMode is the eighth entry but has the value 255.
// Unit letters depend on the property: M is miles per hour in GPSSpeedRef but magnetic direction
// in GPSTrackRef, and N is knots in one list and nautical miles in another, so these lists cannot
// be shared.
const std::string_view ExifRows = R"(
exif:ExifVersion: text; edit=etComboBoxText; tag=36864; default=0210; caption=EXIF Version; choices=0210=0210|0220=0220|0221=0221; help=The EXIF version.
exif:FlashpixVersion: text; edit=etComboBox; tag=40960; default=0100; choices=0100=0100; help=The Flashpix format version supported.
exif:ColorSpace: whole; edit=etComboBox; tag=40961; default=#1; choices=Embedded=#-1|sRGB=#1|AdobeRGB=#2|AdobeRGB=#65535|Uncalibrated=#-32786; help=The colour space of the picture data.
exif:ComponentsConfiguration: Seq of whole; edit=etComboBox; default=~; items=#4,#5,#6,#0; choices=RGB Compressed=~[#4,#5,#6,#0]|Other Compressed=~[#1,#2,#3,#0]; help=The channels of each component.
exif:CompressedBitsPerPixel: text; edit=etRational; tag=37122; caption=CompressedBitsPerPixel; help=The compression mode used for a compressed picture.
exif:PixelXDimension: whole; tag=40962; caption=Pixel X-Dimension; help=The valid width of the picture.
exif:PixelYDimension: whole; tag=40963; caption=Pixel Y-Dimension; help=The valid height of the picture.
exif:MakerNote: text; edit=etMemo; caption=Maker Notes; help=Information recorded by the manufacturer of the camera.
exif:UserComment: lang; edit=etMemo; tag=37510; caption=User Comments; help=Comments of the user.
exif:RelatedSoundFile: text; tag=40964; help=The name of an audio file related to the picture.
exif:DateTimeOriginal: datetime; tag=36867; help=The date and time the original picture was taken.
exif:DateTimeDigitized: datetime; tag=36868; help=The date and time the picture was stored as digital data.
exif:ExposureTime: text; edit=etRational; tag=33434; help=The exposure time in seconds.
exif:FNumber: text; edit=etRational; tag=33437; caption=F-Number; help=The F number.
exif:ExposureProgram: whole; edit=etComboBox; tag=34850; choices=not defined=#0|Manual=#1|Normal program=#2|Aperture program=#3|Shutter priority=#4|Creative program=#5|Action Program=#6|Portrait mode=#7|Landscape mode=#8; help=The class of the program used to set the exposure.
exif:SpectralSensitivity: text; tag=34852; help=The spectral sensitivity of each channel.
exif:ISOSpeedRatings: Seq of whole; tag=34855; default=#100; caption=ISO Speed Ratings; help=The ISO speed and latitude of the camera or input device.
exif:OECF: struct; template=ExifTable; help=The opto-electric conversion function.
exif:ShutterSpeedValue: text; edit=etRational; tag=37377; help=The shutter speed in APEX units.
exif:ApertureValue: text; edit=etRational; tag=37378; help=The lens aperture in APEX units.
exif:BrightnessValue: text; edit=etRational; tag=37379; help=The brightness in APEX units.
exif:ExposureBiasValue: text; edit=etRational; tag=37380; help=The exposure bias in APEX units.
exif:MaxApertureValue: text; edit=etRational; tag=37381; help=The smallest F number of the lens in APEX units.
exif:SubjectDistance: text; edit=etRational; tag=37382; help=The distance to the subject in metres.
exif:MeteringMode: whole; edit=etComboBox; tag=37383; choices=Unknown=#0|Average=#1|Center Weighted Average=#2|Spot=#3|Multi Spot=#4|Pattern=#5|Partial=#6|Other=#255; help=The metering mode.
exif:LightSource: whole; edit=etComboBox; tag=37384; choices=Unidentified=#0|Daylight=#1|Fluorescent=#2|Tungsten=#3|Flash=#4|Flash Fired - Return Undetected=#5|Flash Fired - Return Detected=#7|Flash Off=#8|Fine Weather=#9|Cloudy=#10|Shade=#11|Daylight Fluorescent=#12|Day White Fluorescent=#13|Cool White Fluorescent=#14|White Fluorescent=#15|Standard light A=#17|Standard light B=#18|Standard light C=#19|D55=#20|D65=#21|D75=#22|D50=#23|ISO Studio Tungsten=#24|Other=#255; help=The kind of light source.
exif:Flash: struct; tag=37385; template=ExifFlash; caption=Flash Info; help=The strobe light (flash) source data.
exif:FocalLength: text; edit=etRational; tag=37386; help=The focal length of the lens in millimetres.
exif:SubjectArea: Seq of whole; tag=37396; help=The location and area of the main subject.
exif:FlashEnergy: text; edit=etRational; tag=41483; help=The strobe energy when the picture was taken.
exif:SpatialFrequencyResponse: struct; template=ExifTable; help=The spatial frequency table and response values.
exif:FocalPlaneXResolution: text; edit=etRational; tag=41486; caption=Focal Plane X-Resolution; help=The horizontal focal plane resolution.
exif:FocalPlaneYResolution: text; edit=etRational; tag=41487; caption=Focal Plane Y-Resolution; help=The vertical focal plane resolution.
exif:FocalPlaneResolutionUnit: whole; edit=etComboBox; tag=41488; default=#2; choices=unspecified=#1|inches=#2|centimeters=#3; help=The unit of the focal plane resolutions.
exif:SubjectLocation: Seq of whole; tag=41492; help=The location of the main subject.
exif:ExposureIndex: text; edit=etRational; tag=41493; help=The exposure index selected on the camera.
exif:SensingMethod: whole; edit=etComboBox; tag=41495; default=#1; choices=Not defined=#1|One-chip color area sensor=#2|Two-chip color area sensor=#3|Three-chip color area sensor=#4|Monoschrome linear area sensor=#5|Color sequential area sensor=#6|Trilinear sensor=#7|Color sequential linear sensor=#8; help=The picture sensor type.
exif:FileSource: whole; edit=etComboBox; tag=41728; default=#3; choices=unknown=#1|digital still camera=#3; help=The source of the picture.
exif:SceneType: whole; edit=etComboBox; tag=41729; default=#1; choices=unknown=#0|directly photographed=#1; help=The type of scene.
exif:CFAPattern: struct; template=ExifCFAPattern; caption=CFA Pattern; help=The colour filter array geometric pattern of the sensor.
exif:CustomRendered: whole; edit=etComboBox; tag=41985; choices=Normal process=#0|Custom process=#1; help=The use of special processing on the picture data.
exif:ExposureMode: whole; edit=etComboBox; tag=41986; choices=Auto exposure=#0|Manual exposure=#1|Auto bracket=#2; help=The exposure mode set when the picture was shot.
exif:WhiteBalance: whole; edit=etComboBox; tag=41987; choices=Auto white balance=#0|Manual white balance=#1; help=The white balance mode.
exif:DigitalZoomRatio: text; edit=etRational; tag=41988; help=The digital zoom ratio.
exif:FocalLengthIn35mmFilm: whole; tag=41989; caption=Focal Length [35mm]; help=The equivalent focal length for 35 mm film.
exif:SceneCaptureType: whole; edit=etComboBox; tag=41990; choices=Standard=#0|Landscape=#1|Portrait=#2|Night scene=#3; help=The type of scene that was shot.
exif:GainControl: whole; edit=etComboBox; tag=41991; choices=None=#0|Low gain up=#1|High gain up=#2|Low gain down=#3|High gain down=#4; help=The degree of overall picture gain adjustment.
exif:Contrast: whole; edit=etComboBox; tag=41992; choices=Normal=#0|Soft=#1|Hard=#2; help=The direction of contrast processing applied by the camera.
exif:Saturation: whole; edit=etComboBox; tag=41993; choices=Normal=#0|Low saturation=#1|High saturation=#2; help=The direction of saturation processing applied by the camera.
exif:Sharpness: whole; edit=etComboBox; tag=41994; choices=Normal=#0|Soft=#1|Hard=#2; help=The direction of sharpness processing applied by the camera.
exif:DeviceSettingDescription: struct; template=ExifDeviceSettings; help=The picture-taking conditions of a particular camera model.
exif:SubjectDistanceRange: whole; edit=etComboBox; tag=41996; choices=Unknown=#0|Macro=#1|Close view=#2|Distant view=#3; help=The distance to the subject.
exif:ImageUniqueID: text; tag=42016; help=An identifier assigned uniquely to each picture.
exif:GPSVersionID: text; caption=GPS Version ID; help=A decimal encoding of each of the four EXIF bytes with period separators
exif:GPSLatitude: text; template=GPSCoordinate; caption=GPS Latitude; help=The latitude.
exif:GPSLongitude: text; template=GPSCoordinate; caption=GPS Longitude; help=The longitude.
exif:GPSAltitudeRef: whole; edit=etComboBox; caption=GPS Altitude Reference; choices=Above sea level=#0|Below sea level=#1; help=Whether the altitude lies above or below sea level.
exif:GPSAltitude: text; edit=etRational; default=#0; caption=GPS Altitude; help=The altitude in metres.
exif:GPSTimeStamp: datetime; default=#0; caption=GPS Time Stamp; help=The date and time of the GPS fix.
exif:GPSSatellites: text; caption=GPS Satellites; help=Satelite information, format is unspecified
exif:GPSStatus: text; edit=etComboBox; default=A; caption=GPS Status; choices=measurement in progress=A|measurement in interoperability=V; help=The status of the GPS receiver.
exif:GPSMeasureMode: whole; edit=etComboBox; default=#3; caption=GPS Measure Mode; choices=two-dimensional measurement=#2|three-dimensional measurement=#3; help=The GPS measurement mode.
exif:GPSDOP: text; edit=etRational; caption=GPS D.O.P.; help=The degree of precision of the GPS data.
exif:GPSSpeedRef: text; edit=etComboBox; default=M; caption=GPS Speed Unit; choices=kilometers per hour=K|miles per hour=M|knots=N; help=The unit of the speed.
exif:GPSSpeed: text; edit=etRational; caption=GPS Speed; help=The speed of the GPS receiver.
exif:GPSTrackRef: text; edit=etComboBox; default=T; caption=GPS Track Reference; choices=true direction=T|magnetic direction=M; help=The reference of the direction of movement.
exif:GPSTrack: text; edit=etRational; caption=GPS Track; help=The direction of movement.
exif:GPSImgDirectionRef: text; edit=etComboBox; default=T; caption=GPS Image Direction Reference; choices=true direction=T|magnetic direction=M; help=The reference of the direction of the picture.
exif:GPSImgDirection: text; edit=etRational; caption=GPS Image Direction; help=The direction of the picture when it was captured.
exif:GPSMapDatum: text; caption=GPS Map Datum; help=The geodetic survey data used by the GPS receiver.
exif:GPSDestLatitude: text; template=GPSCoordinate; caption=GPS Destination Latitude; help=The latitude of the destination point.
exif:GPSDestLongitude: text; template=GPSCoordinate; caption=GPS Destination Longitude; help=The longitude of the destination point.
exif:GPSDestBearingRef: text; edit=etComboBox; default=T; caption=GPS Dest Bearing Reference; choices=true direction=T|magnetic direction=M; help=The reference of the bearing to the destination point.
exif:GPSDestBearing: text; edit=etRational; caption=GPS Destination Bearing; help=The bearing to the destination point.
exif:GPSDestDistanceRef: text; edit=etComboBox; default=M; caption=GPS Dest. Distance Ref.; choices=kilometers=K|miles=M|nautical miles=N; help=The unit of the distance to the destination point.
exif:GPSDestDistance: text; edit=etRational; caption=GPS Destination Distance; help=The distance to the destination point.
exif:GPSProcessingMethod: text; caption=GPS Processing Method; help=The name of the method used for location finding.
exif:GPSAreaInformation: text; caption=GPS Area Information; help=The name of the GPS area.
exif:GPSDifferencial: whole; caption=GPS Differencial; choices=without correction=#0|correction applied=#1; help=Whether differential correction was applied to the GPS receiver.
)";

// exifEX:LensSpecification is the one entry here without a tag, so it can be found by its name but
// not by a tag number. It is also the only list: one Bag holds the focal lengths and the F numbers
// together, as texts, while the other five entries are single texts. Serial numbers are texts too,
// because they may contain letters or start with zeros: 00123 read as a number would come back as
// 123. Body and lens have separate serial entries, with the tags 42033 and 42037, which must not
// be swapped.
const std::string_view ExifEXRows = R"(
exifEX:CameraOwnerName: text; tag=42032; help=The name of the owner of the camera.
exifEX:BodySerialNumber: text; tag=42033; help=The serial number of the camera body.
exifEX:LensSpecification: Bag of text; help=The minimum and maximum focal lengths and F numbers of the lens.
exifEX:LensMake: text; tag=42035; help=The manufacturer of the lens.
exifEX:LensModel: text; tag=42036; help=The model name or number of the lens.
exifEX:LensSerialNumber: text; tag=42037; help=The serial number of the lens.
)";

// Both tags also occur in the exifEX rows: 42036 belongs to exifEX:LensModel as well as aux:Lens,
// and 42033 to exifEX:BodySerialNumber as well as aux:SerialNumber. A tag number is therefore not
// a unique key across the catalogue, and a search by tag alone can meet two entries; prefix and
// name together tell them apart. Code that carries a value from a tag into properties has to
// expect both targets, and a change to one of these tags should be weighed against its twin.
const std::string_view AuxRows = R"(
aux:Lens: text; tag=42036; caption=Lens Information; help=A description of the lens used to take the picture.
aux:SerialNumber: text; tag=42033; help=The serial number of the camera body.
)";

// These fields describe a table: exif:Columns and exif:Rows give its size, exif:Names the column
// headings and exif:Values the cells in one flat list. Both lists are Seq, since a cell is known
// only by its position; with 2 columns and 3 rows there are 6 values, and a Bag would lose their
// places. The values are fractions kept as text, so the default 0/0 has no # in front. exif:OECF
// and exif:SpatialFrequencyResponse both use the ExifTable template, so a change here alters both.
const std::string_view ExifTableFields = R"(
exif:Columns: whole
exif:Rows: whole
exif:Names: Seq of text
exif:Values: Seq of text; edit=etRational; default=0/0
)";

// In EXIF the whole flash state is one number under tag 37385, which is why the tag sits on
// exif:Flash and these fields have none. The number splits into bits: 25 is 1 + 3 * 8, which gives
// Fired true, Return 0 and Mode 3, auto mode. The choices of exif:Return go 0, 2, 3 without a 1,
// so the second entry of the list has the value 2, and a list index must not be stored in its
// place. The three yes-or-no facts are boolean fields and need no choices.
const std::string_view ExifFlashFields = R"(
exif:Fired: boolean; caption=Flash Fired?
exif:Return: whole; edit=etComboBox; choices=no strobe return detection=#0|strobe return light not detected=#2|strobe return light detected=#3
exif:Mode: whole; edit=etComboBox; choices=unknown=#0|compulsory flash firing=#1|compulsory flash suppression=#2|auto mode=#3
exif:Function: boolean; caption=Flash Function Present?
exif:RedEyeMode: boolean; caption=Red Eye Mode supported?
)";

// The fields share their names with those of the ExifTable template, but exif:Values is a Seq of
// whole here and a Seq of text with fractions there, and there is no exif:Names. The two templates
// can therefore not be merged. The kind of exif:Values depends on the structure around it, so its
// name alone does not settle how to read it. Order matters: a pattern of 2 columns and 2 rows has
// 4 values, and moving one of them describes a different sensor.
const std::string_view ExifCFAPatternFields = R"(
exif:Columns: whole
exif:Rows: whole
exif:Values: Seq of whole
)";

// This is the third template with exif:Columns and exif:Rows, this time followed by exif:Settings,
// a list of texts. Its help names the order as part of the meaning, so the kind has to stay Seq.
// The two sizes are separate fields and nothing in the notation ties them to the length of the
// list; code that changes the settings has to keep the sizes in step itself. Unlike most entries
// of the catalogue, the fields of templates seldom have a help text, and this one is an exception.
const std::string_view ExifDeviceSettingsFields = R"(
exif:Columns: whole
exif:Rows: whole
exif:Settings: Seq of text; help=Camera settings, in order
)";

} // namespace zf::catalogue
