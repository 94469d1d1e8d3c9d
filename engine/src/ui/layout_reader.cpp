/*
 * Builds a widget tree from JSON, given as a file or a string. Both entry points parse the text
 * and hand the document to build, which reports the design size and passes the root object to
 * Reader::readWidget. That method makes the widget, applies its fields and size, and reaches
 * itself again through addChildren for nested widgets. A bad field or nested widget is logged and
 * skipped while the rest still loads; a missing file, invalid JSON or an unusable root gives null.
 * Documents parsed from files are kept for reuse, those from strings are not.
 */
#include "engine/ui/layout_reader.h"

#include "engine/file_utils.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_bmfont.h"
#include "engine/ui/text_field.h"
#include "core/parsed_files.h"

#include <json/json.h>

#include <memory>
#include <set>
#include <sstream>

namespace engine::ui {
namespace {

// Layouts nested deeper than this are cut off (a broken or hostile file cannot exhaust the stack).
constexpr int kMaxDepth = 64;

// Reads one file's widgets, logging every problem with the file's name and the widget's.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}
    Widget* readWidget(const Json::Value& v, int depth);

private:
    void warn(const std::string& widget, const std::string& what) {
        log("ui layout %s: widget '%s': %s", source_.c_str(), widget.c_str(), what.c_str());
    }
    // For a scale of "big" on widget ok in a.json the log reads: ui layout a.json: widget 'ok':
    // field 'scale' should be a number, skipped.
    void badType(const std::string& widget, const char* field, const char* want) {
        warn(widget, std::string("field '") + field + "' should be " + want + ", skipped");
    }

    // Field readers: true when the field is present and of the right type (a wrong type is logged).
    bool getBool(const Json::Value& v, const std::string& w, const char* key, bool& out);
    bool getNumber(const Json::Value& v, const std::string& w, const char* key, float& out);
    bool getInt(const Json::Value& v, const std::string& w, const char* key, int& out);
    bool getString(const Json::Value& v, const std::string& w, const char* key, std::string& out);
    bool getPair(const Json::Value& v, const std::string& w, const char* key, float& a, float& b);
    bool getColor(const Json::Value& v, const std::string& w, const char* key, Color4B& out, bool allowAlpha);
    bool getImage(const Json::Value& v, const std::string& w, const char* key, ImageRef& out);

    Widget* make(const std::string& type);
    void applyCommon(const Json::Value& v, const std::string& w, Widget* widget);
    void applyLayout(const Json::Value& v, const std::string& w, Layout* l);
    void applyKind(const Json::Value& v, const std::string& w, const std::string& type, Widget* widget);
    void addChildren(const Json::Value& v, const std::string& w, const char* key, int depth,
                     const std::function<void(Widget*)>& add);
    void checkKeys(const Json::Value& v, const std::string& w, const std::string& type);

    std::string source_;
};

// The other field readers follow the same pattern: an absent key returns false silently, a wrong
// type returns false with a log line, and the output is written just before returning true.
// Callers may therefore pass uninitialised variables, but must use them only after a true result.
// The w argument is the widget's name for the log.
bool Reader::getBool(const Json::Value& v, const std::string& w, const char* key, bool& out) {
    if (!v.isMember(key)) return false;
    if (!v[key].isBool()) {
        badType(w, key, "true or false");
        return false;
    }
    out = v[key].asBool();
    return true;
}

bool Reader::getNumber(const Json::Value& v, const std::string& w, const char* key, float& out) {
    if (!v.isMember(key)) return false;
    // The isBool test keeps true and false out even where isNumeric counts them as numbers.
    if (!v[key].isNumeric() || v[key].isBool()) {
        badType(w, key, "a number");
        return false;
    }
    out = v[key].asFloat();
    return true;
}

bool Reader::getInt(const Json::Value& v, const std::string& w, const char* key, int& out) {
    if (!v.isMember(key)) return false;
    // isInt also refuses whole numbers that do not fit an int, so asInt below cannot overflow.
    if (!v[key].isInt()) {
        badType(w, key, "a whole number");
        return false;
    }
    out = v[key].asInt();
    return true;
}

bool Reader::getString(const Json::Value& v, const std::string& w, const char* key, std::string& out) {
    if (!v.isMember(key)) return false;
    if (!v[key].isString()) {
        badType(w, key, "a string");
        return false;
    }
    out = v[key].asString();
    return true;
}

// Both elements are checked before either output is written, so a caller never sees half a pair.
bool Reader::getPair(const Json::Value& v, const std::string& w, const char* key, float& a, float& b) {
    if (!v.isMember(key)) return false;
    const Json::Value& p = v[key];
    if (!p.isArray() || p.size() != 2 || !p[0].isNumeric() || !p[1].isNumeric() || p[0].isBool() ||
        p[1].isBool()) {
        badType(w, key, "[number, number]");
        return false;
    }
    a = p[0].asFloat();
    b = p[1].asFloat();
    return true;
}

bool Reader::getColor(const Json::Value& v, const std::string& w, const char* key, Color4B& out, bool allowAlpha) {
    if (!v.isMember(key)) return false;
    const Json::Value& c = v[key];
    // The shape is settled first; the loop then stops at the first element that is not a whole
    // number of 0..255. The range has to be checked before the cast to uint8_t, where 256 would
    // wrap to 0.
    bool ok = c.isArray() && (c.size() == 3 || (allowAlpha && c.size() == 4));
    for (Json::ArrayIndex i = 0; ok && i < c.size(); ++i)
        ok = c[i].isInt() && c[i].asInt() >= 0 && c[i].asInt() <= 255;
    if (!ok) {
        badType(w, key, allowAlpha ? "[r, g, b] or [r, g, b, a] of 0..255" : "[r, g, b] of 0..255");
        return false;
    }
    auto at = [&](Json::ArrayIndex i) { return static_cast<uint8_t>(c[i].asInt()); };
    // Three numbers mean an opaque colour: [255, 128, 0] becomes {255, 128, 0, 255}.
    out = {at(0), at(1), at(2), c.size() == 4 ? at(3) : uint8_t(255)};
    return true;
}

bool Reader::getImage(const Json::Value& v, const std::string& w, const char* key, ImageRef& out) {
    if (!v.isMember(key)) return false;
    const Json::Value& i = v[key];
    // A plain string is short for a sprite frame, so "ok" and {"frame": "ok"} give the same
    // reference.
    if (i.isString()) {
        out = {i.asString(), ImageSource::FRAME};
        return true;
    }
    // Asking for exactly one member refuses an object that names both a frame and a file, where
    // the choice would be unclear.
    if (i.isObject() && i.size() == 1 && i.isMember("frame") && i["frame"].isString()) {
        out = {i["frame"].asString(), ImageSource::FRAME};
        return true;
    }
    if (i.isObject() && i.size() == 1 && i.isMember("file") && i["file"].isString()) {
        out = {i["file"].asString(), ImageSource::FILE};
        return true;
    }
    badType(w, key, "a frame name, {\"frame\": name} or {\"file\": path}");
    return false;
}

// "Panel" is a second name for "Layout". A new type needs a line here and, for fields of its own,
// entries in kindKeys and applyKind. An unknown type gives null, which readWidget reports.
Widget* Reader::make(const std::string& type) {
    if (type == "Widget") return Widget::create();
    if (type == "Layout" || type == "Panel") return Layout::create();
    if (type == "Button") return Button::create();
    if (type == "ImageView") return ImageView::create();
    if (type == "Text") return Text::create();
    if (type == "TextBMFont") return TextBMFont::create();
    if (type == "LoadingBar") return LoadingBar::create();
    if (type == "ListView") return ListView::create();
    if (type == "PageView") return PageView::create();
    if (type == "TextField") return TextField::create();
    return nullptr;
}

// The fields every widget may have, and those of each kind.
const std::set<std::string>& commonKeys() {
    // "name", "type", "size" and "children" are read by readWidget and the rest by applyCommon,
    // except "comment": it is listed so that a layout can carry notes without a warning, and its
    // value is not used.
    static const std::set<std::string> k{"name",    "type",   "position", "size",    "anchor",    "scale",
                                         "rotation", "visible", "opacity", "color",  "zOrder",    "tag",
                                         "actionTag", "touchable", "enabled", "bright", "children", "comment"};
    return k;
}
// Keep this in step with applyKind: a field read there but not listed here would be applied and
// still be logged as unknown. The list and page views extend the layout's set. A plain Widget has
// no fields of its own and gets the empty set.
std::set<std::string> kindKeys(const std::string& type) {
    std::set<std::string> layout{"backgroundColor", "backgroundImage", "clip"};
    if (type == "Layout" || type == "Panel") return layout;
    if (type == "ListView") {
        layout.insert({"direction", "itemMargin", "bounce"});
        return layout;
    }
    if (type == "PageView") {
        layout.insert("pages");
        return layout;
    }
    if (type == "Button") return {"image", "pressed", "disabled", "title", "titleFont", "titleFontSize", "titleColor"};
    if (type == "ImageView") return {"image", "flipX"};
    if (type == "Text") return {"text", "font", "fontSize", "align"};
    if (type == "TextBMFont") return {"text", "font", "align"};
    if (type == "LoadingBar") return {"image", "percent", "direction"};
    if (type == "TextField") return {"text", "placeholder", "maxLength", "font", "fontSize"};
    return {};
}

// Only logs; it does not change what gets applied. A "percent" on a Button, for example, is
// reported because that key belongs to LoadingBar.
void Reader::checkKeys(const Json::Value& v, const std::string& w, const std::string& type) {
    std::set<std::string> kind = kindKeys(type);
    for (const std::string& key : v.getMemberNames())
        if (!commonKeys().count(key) && !kind.count(key)) warn(w, "unknown field '" + key + "' for " + type + ", skipped");
}

// Each setter runs only when its field was read successfully, so an absent or wrong field leaves
// the widget's own default.
void Reader::applyCommon(const Json::Value& v, const std::string& w, Widget* widget) {
    float a, b;
    if (getPair(v, w, "position", a, b)) widget->setPosition(a, b);
    if (getPair(v, w, "anchor", a, b)) widget->setAnchorPoint(Vec2(a, b));
    if (v.isMember("scale")) {
        // A pair scales the axes separately and a number scales both alike. Testing for an array
        // first lets each form be checked, and its error worded, by the matching reader.
        if (v["scale"].isArray()) {
            if (getPair(v, w, "scale", a, b)) widget->setScale(a, b);
        } else if (getNumber(v, w, "scale", a)) {
            widget->setScale(a);
        }
    }
    if (getNumber(v, w, "rotation", a)) widget->setRotation(a);
    bool flag;
    if (getBool(v, w, "visible", flag)) widget->setVisible(flag);
    int n;
    if (getInt(v, w, "opacity", n)) {
        // The range is checked before the cast, since 300 would wrap to 44 as a uint8_t.
        if (n < 0 || n > 255) badType(w, "opacity", "0..255");
        else widget->setOpacity(static_cast<uint8_t>(n));
    }
    Color4B c;
    // Alpha is refused here, because transparency has its own "opacity" field.
    if (getColor(v, w, "color", c, false)) widget->setColor({c.r, c.g, c.b});
    // readWidget reads this value back when it adds the widget to its parent.
    if (getInt(v, w, "zOrder", n)) widget->setLocalZOrder(n);
    if (getInt(v, w, "tag", n)) widget->setTag(n);
    if (getInt(v, w, "actionTag", n)) widget->setActionTag(n);
    if (getBool(v, w, "touchable", flag)) widget->setTouchEnabled(flag);
    if (getBool(v, w, "enabled", flag)) widget->setEnabled(flag);
    if (getBool(v, w, "bright", flag)) widget->setBright(flag);
}

void Reader::applyLayout(const Json::Value& v, const std::string& w, Layout* l) {
    Color4B c;
    // Alpha is allowed for a background, so [0, 0, 0, 128] gives a black panel of about half
    // strength.
    if (getColor(v, w, "backgroundColor", c, true)) l->setBackgroundColor(c);
    ImageRef img;
    if (getImage(v, w, "backgroundImage", img)) l->setBackgroundImage(img);
    bool flag;
    if (getBool(v, w, "clip", flag)) l->setClippingEnabled(flag);
}

// For an unknown word ok is false and the CENTER returned is a filler: applyKind ignores it, and
// the text keeps the alignment it had.
TextHAlignment parseAlign(const std::string& s, bool& ok) {
    ok = true;
    if (s == "left") return TextHAlignment::LEFT;
    if (s == "right") return TextHAlignment::RIGHT;
    if (s == "center") return TextHAlignment::CENTER;
    ok = false;
    return TextHAlignment::CENTER;
}

// Picks the fields by the widget's actual class. The type string is needed just to tell
// bitmap-font text from plain text, as both go through the Text branch. The locals are scratch
// space shared by the branches, each valid only right after a reader returned true for it.
void Reader::applyKind(const Json::Value& v, const std::string& w, const std::string& type, Widget* widget) {
    std::string s;
    float f;
    int n;
    bool flag;
    ImageRef img;
    Color4B c;
    // Stands outside the else-if chain so that a widget which is a Layout and something more gets
    // the background fields as well as its own. The ListView test further down is separate for the
    // same reason.
    if (auto* l = dynamic_cast<Layout*>(widget)) applyLayout(v, w, l);
    if (auto* b = dynamic_cast<Button*>(widget)) {
        if (getImage(v, w, "image", img)) b->loadTextureNormal(img);
        if (getImage(v, w, "pressed", img)) b->loadTexturePressed(img);
        if (getImage(v, w, "disabled", img)) b->loadTextureDisabled(img);
        if (getString(v, w, "titleFont", s)) b->setTitleFontFile(s);
        if (getNumber(v, w, "titleFontSize", f)) b->setTitleFontSize(f);
        if (getColor(v, w, "titleColor", c, false)) b->setTitleColor({c.r, c.g, c.b});
        if (getString(v, w, "title", s)) b->setTitleText(s);
    } else if (auto* iv = dynamic_cast<ImageView*>(widget)) {
        if (getImage(v, w, "image", img)) iv->loadTexture(img);
        if (getBool(v, w, "flipX", flag)) iv->setFlippedX(flag);
    } else if (auto* tf = dynamic_cast<TextField*>(widget)) {
        if (getString(v, w, "font", s)) tf->setFontFile(s);
        if (getNumber(v, w, "fontSize", f)) tf->setFontSize(f);
        if (getInt(v, w, "maxLength", n)) tf->setMaxLength(n);
        if (getString(v, w, "placeholder", s)) tf->setPlaceholder(s);
        if (getString(v, w, "text", s)) tf->setString(s);
    } else if (auto* t = dynamic_cast<Text*>(widget)) {
        bool bitmap = type == "TextBMFont";
        if (getString(v, w, "font", s)) t->setFontFile(s);
        else if (bitmap) warn(w, "a bitmap-font text needs a \"font\"");
        // A bitmap-font text skips "fontSize"; kindKeys does not list it for that type either, so
        // checkKeys reports it.
        if (!bitmap && getNumber(v, w, "fontSize", f)) t->setFontSize(f);
        if (getString(v, w, "align", s)) {
            bool ok;
            TextHAlignment a = parseAlign(s, ok);
            if (ok) t->setTextHorizontalAlignment(a);
            else badType(w, "align", "\"left\", \"center\" or \"right\"");
        }
        if (getString(v, w, "text", s)) t->setString(s);
    } else if (auto* bar = dynamic_cast<LoadingBar*>(widget)) {
        if (getImage(v, w, "image", img)) bar->loadTexture(img);
        if (getNumber(v, w, "percent", f)) bar->setPercent(f);
        if (getString(v, w, "direction", s)) {
            if (s == "left") bar->setDirection(BarDirection::LEFT);
            else if (s == "right") bar->setDirection(BarDirection::RIGHT);
            else badType(w, "direction", "\"left\" or \"right\"");
        }
    }
    if (auto* lv = dynamic_cast<ListView*>(widget)) {
        if (getString(v, w, "direction", s)) {
            if (s == "vertical") lv->setDirection(ListDirection::VERTICAL);
            else if (s == "horizontal") lv->setDirection(ListDirection::HORIZONTAL);
            else badType(w, "direction", "\"vertical\" or \"horizontal\"");
        }
        if (getNumber(v, w, "itemMargin", f)) lv->setItemsMargin(f);
        if (getBool(v, w, "bounce", flag)) lv->setBounceEnabled(flag);
    }
}

// The add callback decides how the parent takes a child. A child is complete, with its own size
// and children, before add receives it, so a parent that measures its children sees their final
// size. One that cannot be read is left out and its siblings still load, in file order.
void Reader::addChildren(const Json::Value& v, const std::string& w, const char* key, int depth,
                         const std::function<void(Widget*)>& add) {
    if (!v.isMember(key)) return;
    const Json::Value& list = v[key];
    if (!list.isArray()) {
        badType(w, key, "an array of widgets");
        return;
    }
    for (const Json::Value& child : list)
        if (Widget* c = readWidget(child, depth + 1)) add(c);
}

// Returns null for a widget that cannot be made at all; problems with single fields do not stop
// it. The order matters: the name comes first because the later messages quote it, and the type
// decides which fields are known.
Widget* Reader::readWidget(const Json::Value& v, int depth) {
    if (!v.isObject()) {
        log("ui layout %s: a widget must be an object, skipped", source_.c_str());
        return nullptr;
    }
    std::string name;
    // The log shows "?" here because the name is the very thing that failed. A missing name is no
    // error and stays empty.
    if (v.isMember("name") && !getString(v, "?", "name", name)) name.clear();
    // The root has depth 0, so depth 64 is still read and 65 is refused. Returning before the
    // children are read is what ends the recursion.
    if (depth > kMaxDepth) {
        warn(name, "nested too deep, skipped");
        return nullptr;
    }
    std::string type;
    if (!getString(v, name, "type", type)) {
        warn(name, "no \"type\", skipped");
        return nullptr;
    }
    Widget* widget = make(type);
    if (!widget) {
        warn(name, "unknown type '" + type + "', skipped");
        return nullptr;
    }
    checkKeys(v, name, type);
    widget->setName(name);
    applyCommon(v, name, widget);
    applyKind(v, name, type, widget);
    float a, b;
    // The size last: a widget with a picture takes the picture's size unless the layout gives one.
    if (getPair(v, name, "size", a, b)) {
        // Zero is allowed. A refused size leaves the widget with the size it had after applyKind.
        if (a < 0 || b < 0) badType(name, "size", "two numbers of 0 or more");
        else widget->setContentSize(Size(a, b));
    }
    // A list places its items itself, so they go in through its own insert call instead of plain
    // addChild.
    if (auto* lv = dynamic_cast<ListView*>(widget)) {
        addChildren(v, name, "children", depth, [lv](Widget* c) { lv->pushBackCustomItem(c); });
    } else {
        addChildren(v, name, "children", depth, [widget](Widget* c) { widget->addChild(c, c->getLocalZOrder()); });
    }
    // A page view can have both: "children" were added above as ordinary children, while "pages"
    // go through addPage.
    if (auto* pv = dynamic_cast<PageView*>(widget))
        addChildren(v, name, "pages", depth, [pv](Widget* c) { pv->addPage(c); });
    return widget;
}

} // namespace

namespace {
// Layout files read before, with what they parsed to (never freed: a handful of files for the run).
ParsedFiles<Json::Value>& parsedLayouts() {
    // Made on the first call and held through a pointer, so no destructor runs at exit.
    static auto* layouts = new ParsedFiles<Json::Value>();
    return *layouts;
}

// The design size is only reported to the caller, who may pass null to ignore it; the widgets are
// not scaled by it. It is left unwritten when the root object is missing, but is already set if
// reading the root fails later.
Widget* build(const Json::Value& doc, const std::string& sourceName, Size* designSize) {
    if (!doc.isObject() || !doc.isMember("root") || !doc["root"].isObject()) {
        log("ui layout %s: no \"root\" widget object", sourceName.c_str());
        return nullptr;
    }
    Reader r(sourceName);
    if (designSize) {
        *designSize = Size(480, 800);
        // On a const document, asking for a missing key gives a null value and adds nothing, so an
        // absent design size takes the default silently. [720, 1280] gives 720 x 1280; [720] is
        // logged and gives 480 x 800.
        const Json::Value& d = doc["designSize"];
        if (d.isArray() && d.size() == 2 && d[0].isNumeric() && d[1].isNumeric())
            *designSize = Size(d[0].asFloat(), d[1].asFloat());
        else if (!d.isNull())
            log("ui layout %s: \"designSize\" should be [width, height], 480 x 800 assumed", sourceName.c_str());
    }
    Widget* root = r.readWidget(doc["root"], 0);
    if (!root) log("ui layout %s: the root widget could not be read", sourceName.c_str());
    return root;
}
} // namespace

Widget* LayoutReader::load(const std::string& path, Size* designSize) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(path)) {
        log("ui layout not found: %s", path.c_str());
        return nullptr;
    }
    // The file is read on every load and its text goes into the lookup along with the path, so a
    // hit saves the parsing but not the reading.
    std::string text = fu->getStringFromFile(path);
    auto& layouts = parsedLayouts();
    const Json::Value* doc = layouts.find(path, text);
    if (!doc) {
        Json::Value parsed;
        std::string errors;
        // A failed parse is not kept, so the next load of the same path tries again and logs
        // again.
        if (!parseJson(text, parsed, errors)) {
            log("ui layout %s: not valid JSON: %s", path.c_str(), errors.c_str());
            return nullptr;
        }
        // The text and the parsed value are moved into the store, so neither local may be used
        // after this; doc points at the stored copy.
        doc = &layouts.keep(path, std::move(text), std::move(parsed));
    }
    return build(*doc, path, designSize);
}

// The document lives just for this call, and sourceName serves only to label log messages.
Widget* LayoutReader::loadFromString(const std::string& json, const std::string& sourceName, Size* designSize) {
    Json::Value doc;
    std::string errors;
    if (!parseJson(json, doc, errors)) {
        log("ui layout %s: not valid JSON: %s", sourceName.c_str(), errors.c_str());
        return nullptr;
    }
    return build(doc, sourceName, designSize);
}

} // namespace engine::ui
