/*
 * Turns a request for a pen, brush or font into the value a DC selects, and turns raw text bytes
 * into the UTF-8 that cairo expects. A font request runs in stages: the face name passes through
 * an alias table, fontconfig picks an installed face, and cairo scales it to the size worked out
 * from the asked height. Found faces stay in a process-wide cache that owns them, while each
 * loaded font owns its scaled font through shared data. That data is published only once it is
 * complete, so a failed load leaves the font unloaded.
 */
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/gfx/DrawObjects.h"
#include "platform/gfx/FontData.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps a little memory it only frees in FcFini, which cannot run
// while fonts may still be alive: not a leak of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

FontData::~FontData()
{
    // Runs when the last Font sharing this data goes. The pointer is still null when CreateFont
    // gave up before scaling succeeded.
    if (scaled) cairo_scaled_font_destroy(scaled);
}

bool Pen::CreatePen(int s, int w, Colour c)
{
    style = (s >= PS_SOLID && s <= PS_INSIDEFRAME) ? s : PS_SOLID;
    // A width of 0 or -3 becomes 1, so a pen is never thinner than a pixel.
    width = std::max(1, w);
    // Clearing the top byte makes pens that differ only there compare equal under the defaulted
    // operator==.
    colour = c & 0x00FFFFFF;
    return true;
}

bool Brush::CreateSolidBrush(Colour c)
{
    style = BS_SOLID;
    colour = c & 0x00FFFFFF;
    return true;
}

bool Brush::CreateHollowBrush()
{
    style = BS_NULL;
    // With the colour fixed at 0, two hollow brushes compare equal whatever colour they had
    // before.
    colour = 0;
    return true;
}

Pen StockPen(StockObject which)
{
    switch (which) {
    case WHITE_PEN: return Pen(PS_SOLID, 1, RGB(255, 255, 255));
    case NULL_PEN: return Pen(PS_NULL, 1, 0);
    // BLACK_PEN lands here, and so does a value that names no pen at all.
    default: return Pen(PS_SOLID, 1, 0);
    }
}

Brush StockBrush(StockObject which)
{
    Brush b;
    switch (which) {
    case LTGRAY_BRUSH: b.CreateSolidBrush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: b.CreateSolidBrush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: b.CreateSolidBrush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: b.CreateSolidBrush(0); break;
    case NULL_BRUSH: b.CreateHollowBrush(); break;
    // WHITE_BRUSH lands here, as do values that are not brushes.
    default: b.CreateSolidBrush(RGB(255, 255, 255)); break;
    }
    return b;
}

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes from 0x80 up would give where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Faces of the classic desktop that fontconfig has no alias for.
std::string FamilyFor(std::string_view face)
{
    std::string key = Lower(face);
    static const std::map<std::string, std::string> aliases = {
        {"", "Liberation Sans"},
        {"ms sans serif", "DejaVu Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"small font", "Liberation Sans"},
        {"small fonts", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"helv", "Liberation Sans"},
        {"ms serif", "Liberation Serif"},
        {"tms rmn", "Liberation Serif"},
        {"fixedsys", "Liberation Mono"},
        {"terminal", "Liberation Mono"},
    };
    auto it = aliases.find(key);
    // The table is searched in lower case, but a name without an alias goes on to fontconfig as
    // the caller spelt it.
    return it != aliases.end() ? it->second : std::string(face);
}

// A face with the family name fontconfig chose. The pointer is borrowed from the cache in
// LookUpFace, so holders must not destroy it; a null face means the lookup failed.
struct LoadedFace {
    cairo_font_face_t* face = nullptr;
    std::string family;
};

// Faces are looked up once per (family, weight, slant) and kept for the
// process's life: fontconfig matching is slow and the set of faces is small.
LoadedFace LookUpFace(const std::string& family, int weight, bool italic)
{
    static std::map<std::tuple<std::string, int, bool>, LoadedFace> cache;
    // Weight 0 becomes 400 and 5000 becomes 1000 before the key is built, so requests for 0 and
    // 400 share one cache entry.
    const int weightClass = weight <= 0 ? FW_NORMAL : std::clamp(weight, 1, 1000);
    auto key = std::make_tuple(Lower(family), weightClass, italic);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    LoadedFace loaded;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return loaded;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weightClass));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: they apply the configuration's rules and
    // fill in the properties the pattern leaves unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return loaded;
    // Monochrome glyphs whatever the user's font configuration says.
    FcPatternDel(match, FC_ANTIALIAS);
    FcPatternAddBool(match, FC_ANTIALIAS, FcFalse);
    FcChar8* chosen = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &chosen) == FcResultMatch && chosen)
        loaded.family = reinterpret_cast<const char*>(chosen);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    // The face keeps its own reference to the pattern, so ours can be dropped here.
    FcPatternDestroy(match);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        // A fresh value is returned because loaded already carries a family name. Failures are not
        // cached, so a later call searches again.
        return LoadedFace{};
    }
    loaded.face = face;
    cache[key] = loaded;
    return loaded;
}

// Scales a face to em pixels, the identity matrix making user units equal pixels. Hinted fonts get
// metrics rounded to whole pixels for drawing; unhinted ones keep fractions for measuring. The
// caller owns the result, which is null on failure.
cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, double em, bool hinted)
{
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, em, em);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, hinted ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        // cairo hands back an error object rather than null, and it too has to be released.
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    return scaled;
}

// FaceName returns a reference, so an unloaded font needs a string that outlives the call.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

}  // namespace

bool Font::CreateFont(std::string_view face, int height, int weight, bool italic, bool underline, bool strikeOut)
{
    // Only this Font lets go of its old data; copies made earlier keep theirs.
    data.reset();
    LoadedFace loaded = LookUpFace(FamilyFor(face), weight, italic);
    if (!loaded.face) return false;

    // Cell height to character size: measure the face's ascent + descent at a
    // large unhinted size.
    const int asked = height == 0 ? 16 : std::clamp(height, -1000, 1000);
    // Right as it stands for a negative height: -12 gives an em of 12. Positive heights replace it
    // below.
    double em = -asked;
    double cellPerEm = 1.0;
    if (cairo_scaled_font_t* probe = MakeScaled(loaded.face, 1000.0, false)) {
        cairo_font_extents_t fe;
        cairo_scaled_font_extents(probe, &fe);
        cairo_scaled_font_destroy(probe);
        if (fe.ascent + fe.descent > 0) cellPerEm = (fe.ascent + fe.descent) / 1000.0;
    }
    // If ascent plus descent measure 1150 at size 1000, cellPerEm is 1.15, and an asked cell of 23
    // pixels gives an em of 20.
    if (asked > 0) em = asked / cellPerEm;
    if (em < 1.0) em = 1.0;

    auto d = std::make_shared<FontData>();
    d->face = std::string(face);
    d->height = height;
    d->weight = weight;
    d->italic = italic;
    d->underline = underline;
    d->strikeOut = strikeOut;
    d->family = loaded.family;
    d->scaled = MakeScaled(loaded.face, em, true);
    if (!d->scaled) return false;
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(d->scaled, &fe);
    d->ascent = static_cast<int>(std::lround(fe.ascent));
    if (asked > 0) {
        // The descent takes what the rounded ascent leaves, so the two add up to the asked cell:
        // 23 with an ascent of 18 leaves 5. Rounding both separately could miss by a pixel.
        d->descent = std::max(0, asked - d->ascent);
    } else {
        d->descent = static_cast<int>(std::lround(fe.descent));
    }
    // The part of the cell beyond the character size: a cell of 23 with an em of 20 gives 3.
    d->internalLeading = std::max(0, d->ascent + d->descent - static_cast<int>(std::lround(em)));
    d->maxCharWidth = static_cast<int>(std::lround(fe.max_x_advance));
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(d->scaled, "x", &te);
    d->aveCharWidth = static_cast<int>(std::lround(te.x_advance));
    // Published last; from here on the data is const and shared by copies of this Font.
    data = std::move(d);
    return true;
}

const std::string& Font::FaceName() const { return data ? data->face : EmptyText(); }
int Font::Height() const { return data ? data->height : 0; }
int Font::Weight() const { return data ? data->weight : FW_NORMAL; }
bool Font::Italic() const { return data && data->italic; }
bool Font::Underline() const { return data && data->underline; }
bool Font::StrikeOut() const { return data && data->strikeOut; }
std::string Font::LoadedFamily() const { return data ? data->family : std::string(); }

Font DefaultFont()
{
    // Loaded on the first call and kept. The copies returned share one FontData, so they compare
    // equal.
    static Font font("Liberation Sans", 16);
    return font;
}

namespace {
// Checks lead bytes and the number and form of the bytes after them. Leads 0xC0, 0xC1 and those
// above 0xF4 are refused, as UTF-8 never uses them.
bool IsValidUtf8(std::string_view t)
{
    std::size_t i = 0;
    while (i < t.size()) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        std::size_t more;
        if (c < 0x80) more = 0;
        else if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if ((c & 0xF0) == 0xE0) more = 2;
        else if (c >= 0xF0 && c <= 0xF4) more = 3;
        else return false;
        // Catches a sequence cut off by the end of the text: 0xE2 needs two more bytes, so with
        // only one left 2 <= 2 fails it. It also keeps the loop below inside the text.
        if (t.size() - i <= more) return false;
        for (std::size_t k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}
}  // namespace

std::string TextToUtf8(std::string_view text)
{
    // Decided once for the whole text: a single bad byte makes all bytes from 0x80 up read as
    // Windows-1252.
    const bool valid = IsValidUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Cannot break a multi-byte sequence, since the bytes of one are all 0x80 or higher.
        if (c < 0x20 || c == 0x7F) continue;
        if (valid || c < 0x80) {
            out.push_back(ch);
            continue;
        }
        // Windows-1252 in 0x80..0x9F (the typographic marks), Latin-1 above.
        static const std::uint16_t high[32] = {
            0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
        const std::uint32_t u = c < 0xA0 ? high[c - 0x80] : c;
        // Zero marks the codes Windows-1252 leaves undefined; they are dropped.
        if (u == 0) continue;
        // Two bytes suffice below 0x800: 0xE9 becomes C3 A9. Others take three: 0x93 maps to
        // 0x201C and becomes E2 80 9C.
        if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    return out;
}
