// Positions over the clipboard: an element tree in the object stream form under "GPS/GeoClip" beside a
// plain text of the numbers; on paste also plain text of two or three coordinates.
#include <cmath>

#include "framework/element_tree.h"
#include "framework/filer.h"
#include "framework/stream_classes.h"
#include "framework/variant_reader_writer.h"
#include "helpers/number_texts.h"
#include "metadata/gps/gps_read_write.h"
#include "platform/lcl/clipboard.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Copying, pasting and the registration in GeoClipbrdFormat all go through this one name, so a
// changed spelling would stop clips from other running copies of the program from being
// recognised.
const char* const GeoClipFormatName = "GPS/GeoClip";
// ReadGeoClipElement starts at depth 0 and each nested list adds one, so lists at depths 0 to 16
// are read and the next one raises. The bound keeps a deeply nested clip from exhausting the call
// stack.
constexpr int MaxGeoClipDepth = 16;

// Declared ahead because the two readers call each other: an element's properties may hold a list,
// and each item of a list is again an element with properties.
void ReadElementProperty(TReader& reader, TcvElement* element, const std::string& name, int depth);

// Reads one child or attribute collection into element. Each item is an optional order number, a
// list of name and value pairs and an end marker; one more end marker closes the collection.
// EndOfList only looks at the marker, so both loops need the ReadListEnd that follows them to step
// over it.
void ReadElementList(TReader& reader, TcvElement* element, bool attributes, int depth) {
    if (depth > MaxGeoClipDepth) throw EReadError("Invalid stream format");
    reader.CheckValue(vaCollection);
    while (!reader.EndOfList()) {
        if (reader.NextValue() != vaList) reader.ReadInteger();  // an item's order value
        reader.ReadListBegin();
        TcvElements* list = attributes ? element->Attributes() : element->Elements();
        auto* item = static_cast<TcvElement*>(list->Add());
        while (!reader.EndOfList()) ReadElementProperty(reader, item, reader.ReadStr(), depth + 1);
        reader.ReadListEnd();
    }
    reader.ReadListEnd();
}

// Reads the value belonging to a property name that was just read. A branch must consume exactly
// that value even when it has no use for it, because the next name is expected directly behind it.
void ReadElementProperty(TReader& reader, TcvElement* element, const std::string& name, int depth) {
    if (name == "Name") {
        element->SetName(reader.ReadString());
    } else if (name == "GUID") {
        // Read only to step past the value: the new element does not take over the identity of the
        // copied one. The three flags below are dropped in the same way.
        reader.ReadString();
    } else if (name == "TypedXML") {
        element->SetTypedXML(reader.ReadBoolean());
    } else if (name == "AllowDuplicates") {
        element->SetAllowDuplicates(reader.ReadBoolean());
    } else if (name == "SaveWithHeader" || name == "UTF8Encoded" || name == "IsBinary") {
        reader.ReadBoolean();
    } else if (name == "Elements" || name == "Attributes") {
        ReadElementList(reader, element, name == "Attributes", depth);
    } else if (name == "ValueData") {
        auto data = MakeOwned<TMemoryStream>();
        reader.ReadBinary(data.get());
        // Filling the buffer moved its position, and ReadVariant starts at the current one.
        data->SetPosition(0);
        Variant value;
        // An empty block leaves value as constructed, and the element then gets that empty
        // Variant.
        if (data->Size() > 0) TXOMVariantReaderWriter::ReadVariant(data.get(), value);
        element->SetValue(value);
    } else if (name == "BinaryStream") {
        auto data = MakeOwned<TMemoryStream>();
        reader.ReadBinary(data.get());
        // Only a block with content turns the element into a binary one; an empty block leaves its
        // kind alone.
        if (data->Size() > 0) {
            element->SetIsBinary(true);
            element->BinaryValue()->CopyFrom(data.get(), 0);
        }
    } else {
        // An unknown name ends the whole read instead of being skipped, so the accepted names in
        // the branches above are the complete list.
        throw EReadError("Invalid stream format");
    }
}

// Gives absent for a missing or null property and accepts a number stored as text, such as "52.5".
// Text that is no finite number raises, which PasteFromClipboardFull turns into a failed paste.
double NumberProp(TcvElement* tree, const std::string& name, double absent) {
    const Variant value = tree->GetProp(name);
    if (VarIsEmpty(value) || VarIsNull(value)) return absent;
    if (VarIsNumeric(value)) return value.AsDouble();
    return GPSTextToNumber(Trim(VarToStr(value)));
}

std::string TextProp(TcvElement* tree, const std::string& name) { return VarToStr(tree->GetProp(name)); }

// Builds the tree that PasteFromClipboardFull takes apart again, so the property names here and
// there must stay the same. The caller keeps ownership of additional, which is copied and may be
// null.
void CopyTree(TGPSReadWrite* gps, const std::string& style, double latitude, double longitude, double altitude,
              const std::string& location, const std::string& city, const std::string& state,
              const std::string& countryCode, const std::string& country, TcvElement* additional) {
    auto tree = MakeOwned<TcvElement>();
    // The style tells the paste whether the place texts count. A "small" clip carries them empty,
    // and the paste then leaves the caller's texts alone instead of blanking them.
    tree->SetAttr("CopyStyle", Variant(style));
    tree->SetProp("Latitude", Variant(latitude));
    tree->SetProp("Longitude", Variant(longitude));
    tree->SetProp("Altitude", Variant(altitude));
    tree->SetProp("Location", Variant(location));
    tree->SetProp("City", Variant(city));
    tree->SetProp("State", Variant(state));
    tree->SetProp("CountryCode", Variant(countryCode));
    tree->SetProp("Country", Variant(country));
    if (additional) {
        // The wrapper has a fixed name for the paste to look up, whatever the copied element
        // itself is called. The copy becomes its single child, which is what the paste checks for.
        auto* holder = static_cast<TcvElement*>(tree->Elements()->Add());
        holder->SetName("Additional");
        additional->CopyTo(holder->Elements(), true);
    }
    auto stream = MakeOwned<TMemoryStream>();
    tree->SaveToStream(stream.get());
    const std::string bytes(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
    // The text other programs take: the numbers as the paste reads them back.
    std::string text = gps->DegToString(latitude, true, gssDecimal) + ", " + gps->DegToString(longitude, false, gssDecimal);
    // Zero is also the no-altitude value, so it is left out: 52.5, 13.4, 0 gives "52.500000,
    // 13.400000", while an altitude of 34.5 adds ", 34.5".
    if (altitude != 0) text += ", " + GPSNumberText(altitude);
    // Both forms go in with one call, so that they lie on the clipboard side by side and describe
    // the same position.
    Clipboard()->SetFormats({{GeoClipFormatName, bytes}, {CF_TEXT_UTF8, text}});
}

} // namespace

int GeoClipbrdFormat() {
    static const int format = RegisterClipboardFormat(GeoClipFormatName);
    return format;
}

// Checks the size before parsing anything, then expects signature, component header, properties
// and two end markers in that order. The class name is only compared as text. Target fills up
// while reading, so an exception can leave it half filled; pass an element that can be thrown
// away.
void ReadGeoClipElement(const std::string& bytes, TcvElement* target) {
    if (static_cast<int64_t>(bytes.size()) > MaxGeoClipSize) throw EReadError("Invalid stream format");
    TStringStream stream(bytes);
    TReader reader(&stream);
    reader.ReadSignature();
    const TComponentHeader header = reader.ReadComponentHeader();
    if (header.ClassName != "TXOMObjectStreamer") throw EReadError("Invalid stream format");
    const std::string prefix = "XOMObject.";
    while (!reader.EndOfList()) {
        const std::string name = reader.ReadStr();
        if (name.rfind(prefix, 0) != 0) throw EReadError("Invalid stream format");
        // Top-level names carry the prefix and nested ones do not: "XOMObject.Elements" is handled
        // as "Elements", at depth 0.
        ReadElementProperty(reader, target, name.substr(prefix.size()), 0);
    }
    // The end of the properties, then of the (empty) list of child components.
    reader.ReadListEnd();
    reader.ReadListEnd();
}

void TGPSReadWrite::CopyToClipboard(double latitude, double longitude, double altitude) {
    CopyTree(this, "small", latitude, longitude, altitude, "", "", "", "", "", nullptr);
}

void TGPSReadWrite::CopyToClipboardFull(double latitude, double longitude, double altitude,
                                        const std::string& location, const std::string& city,
                                        const std::string& state, const std::string& countryCode,
                                        const std::string& country, TcvElement* additional) {
    CopyTree(this, "full", latitude, longitude, altitude, location, city, state, countryCode, country, additional);
}

// Takes two or three comma-separated items as latitude, longitude and altitude. Each is a plain
// decimal or degrees with minutes: "52° 30', 13° 24'" gives 52.5 and 13.4. With two items the
// caller's altitude stays as it was.
bool TGPSReadWrite::ReadClipboardText(double& latitude, double& longitude, double& altitude) {
    std::string text = Clipboard()->AsText();
    // Comma text also splits at blanks, which would tear "52° 30'" into two items. The blanks are
    // hidden as "~" for the split and restored in each item afterwards.
    for (char& ch : text)
        if (ch == ' ') ch = '~';
    TStringList items;
    items.SetCommaText(text);
    if (items.Count() < 2 || items.Count() > 3) return false;
    latitude = cNoGPSLatLon;
    longitude = cNoGPSLatLon;
    if (items.Count() == 3) altitude = cNoGPSAltitude;
    double* targets[3] = {&latitude, &longitude, &altitude};
    for (int i = 0; i < items.Count(); ++i) {
        std::string item = items.Strings(i);
        for (char& ch : item)
            if (ch == '~') ch = ' ';
        item = Trim(item);
        // Drops an explicit plus sign before the number check, so "+52.5" reads as 52.5.
        if (!item.empty() && item[0] == '+') item.erase(0, 1);
        double& value = *targets[i];
        if (IsValidNumberString(item, false, ".")) {
            try {
                value = GPSTextToNumber(item);
            } catch (const Exception&) {
                value = cNoGPSLatLon;
            }
            continue;
        }
        // Degrees and minutes: "52° 30'" (the minutes may carry decimals).
        const std::string degreeSign = "\u00B0";
        value = cNoGPSLatLon;
        // The closing minute mark is required and removed first; then exactly one blank must part
        // degrees from minutes. "52° 30 5'" has two blanks and is refused.
        if (item.empty() || item.back() != '\'') return false;
        item.pop_back();
        const size_t blank = item.find(' ');
        if (blank == std::string::npos || item.find(' ', blank + 1) != std::string::npos) return false;
        std::string degrees = item.substr(0, blank);
        const std::string minutes = item.substr(blank + 1);
        // The degree sign takes more than one byte in UTF-8, so the end of the text is compared
        // with the whole sign and not with a single char.
        if (degrees.size() < degreeSign.size() ||
            degrees.compare(degrees.size() - degreeSign.size(), degreeSign.size(), degreeSign) != 0)
            return false;
        degrees.resize(degrees.size() - degreeSign.size());
        if (!IsValidNumberString(degrees, false, ".") || !IsValidNumberString(minutes, false, ".")) return false;
        value = Deg2GpsPos(GPSTextToNumber(degrees), GPSTextToNumber(minutes), 0);
    }
    return true;
}

// For the tree form its presence is enough and nothing is parsed, so a paste can still answer
// false after true here. Text is really parsed, into values that are thrown away.
bool TGPSReadWrite::CanPaste() {
    if (Clipboard()->HasFormat(GeoClipFormatName)) return true;
    double latitude = 0, longitude = 0, altitude = 0;
    return ReadClipboardText(latitude, longitude, altitude);
}

bool TGPSReadWrite::PasteFromClipboardFull(double& latitude, double& longitude, double& altitude,
                                           std::string& location, std::string& city, std::string& state,
                                           std::string& countryCode, std::string& country, TcvElement* additional) {
    // The tree form wins over text. When it is present but cannot be read the paste fails and does
    // not fall back to the text.
    if (!Clipboard()->HasFormat(GeoClipFormatName)) return ReadClipboardText(latitude, longitude, altitude);
    std::string bytes;
    if (!Clipboard()->GetFormat(GeoClipFormatName, bytes)) return false;
    auto tree = MakeOwned<TcvElement>();
    // Collected in locals first, so that an exception halfway leaves the caller's three numbers
    // untouched.
    double lat = 0, lon = 0, alt = 0;
    try {
        ReadGeoClipElement(bytes, tree.get());
        lat = NumberProp(tree.get(), "Latitude", cNoGPSLatLon);
        lon = NumberProp(tree.get(), "Longitude", cNoGPSLatLon);
        alt = NumberProp(tree.get(), "Altitude", cNoGPSAltitude);
    } catch (const Exception&) {
        return false;
    }
    latitude = lat;
    longitude = lon;
    altitude = alt;
    const Variant style = tree->GetAttr("CopyStyle");
    if (VarToStr(style) == "full") {
        location = TextProp(tree.get(), "Location");
        city = TextProp(tree.get(), "City");
        state = TextProp(tree.get(), "State");
        countryCode = TextProp(tree.get(), "CountryCode");
        country = TextProp(tree.get(), "Country");
    }
    // Without a wrapper holding exactly one child, or without a target, additional is left alone
    // and the paste still succeeds.
    if (TcvElement* holder = tree->FindProp("Additional"); holder && additional && holder->Count() == 1)
        additional->Assign(holder->Elements()->Items(0));
    return true;
}

// Place texts and additional data go into throwaway variables, so both pastes follow the same
// path.
bool TGPSReadWrite::PasteFromClipboard(double& latitude, double& longitude, double& altitude) {
    std::string location, city, state, countryCode, country;
    auto additional = MakeOwned<TcvElement>();
    return PasteFromClipboardFull(latitude, longitude, altitude, location, city, state, countryCode, country,
                                  additional.get());
}

} // namespace zf
