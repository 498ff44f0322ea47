/*
 * Turns layout files into node trees and timelines. A file name is resolved to a full path, looked
 * up in a cache shared by all threads, and read and parsed only when it is not there. A builder
 * then walks the parsed descriptions from the root down: it makes a node of the right type,
 * applies the properties all types share, and adds the children. A nested layout goes back through
 * the cache and gets a builder of its own, which shares the list of open files and the node budget
 * with the outer one.
 */
#include "engine/ui/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/text/Translation.h"
#include "engine/ui/TextField.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vq::ui {

namespace {

// Guards g_cache. It is held for the lookup, the insert and the purge, but not while a file is
// read or parsed.
std::mutex g_cacheMutex;
// The key is the full path, so names that resolve to one file share an entry. Entries stay until
// purgeCache.
std::unordered_map<std::string, LayoutDataPtr> g_cache;

// Nested layouts deeper than this are taken for a loop that the include
// check could not see (for example through differently written paths).
constexpr size_t kMaxIncludeDepth = 16;

// The most nodes one load may make. Files that include each other several
// times per level multiply: a few kilobytes could ask for millions of nodes.
// The largest screen of a game has a few hundred.
constexpr size_t kMaxNodesPerLoad = 20000;

// Shared by the builders of one load, nested layouts included.
struct LoadBudget {
    std::string file; // the file the load began with
    size_t made = 0;
    // Set at the first refused node, so that one load logs the limit once and not for each node
    // left out.
    bool cut = false;
};

// An unknown name counts as left.
TextHAlignment hAlignFrom(const std::string& s) {
    if (s == "center") return TextHAlignment::CENTER;
    if (s == "right") return TextHAlignment::RIGHT;
    return TextHAlignment::LEFT;
}

TextVAlignment vAlignFrom(const std::string& s) {
    if (s == "center") return TextVAlignment::CENTER;
    if (s == "bottom") return TextVAlignment::BOTTOM;
    return TextVAlignment::TOP;
}

Color4B opaque(const Color3B& c) { return Color4B(c, 255); }

// Builds the nodes of one layout file. It only refers to the include list and the budget, so both
// must outlive it.
class Builder {
public:
    Builder(std::vector<std::string>& includes, LoadBudget& budget) : _includes(includes), _budget(budget) {}

    // Makes the node for a description and, by recursion, its whole subtree. It gives null once
    // the budget is used up; a node that could not be made becomes an empty one, which still gets
    // its common properties and children.
    Node* build(const LayoutNodeDesc& desc, const std::string& file) {
        // With 19999 nodes made, one more is built and brings the count to 20000; the next call
        // stops here.
        if (_budget.made >= kMaxNodesPerLoad) {
            if (!_budget.cut) {
                _budget.cut = true;
                vq::logWarning("layout %s makes more than %zu nodes (in %s); the rest is left out", _budget.file.c_str(),
                               kMaxNodesPerLoad, file.c_str());
            }
            return nullptr;
        }
        // A nested layout's root is counted by the build of that layout.
        const bool nested = desc.type == "ProjectNode";
        if (!nested) {
            ++_budget.made;
        }
        Node* node = makeNode(desc, file);
        if (!node) {
            node = Node::create();
            // A nested layout that failed has counted no root, so the empty node in its place is
            // counted here.
            _budget.made += nested ? 1 : 0;
        }
        // Runs after makeNode, so the description's common values replace what the type, or a
        // nested layout's root, has set.
        applyCommon(node, desc);
        // Children listed under a ProjectNode are added to the nested layout's root, beside the
        // children it already has.
        for (const auto& childDesc : desc.children) {
            Node* child = build(childDesc, file);
            if (child) {
                node->addChild(child, childDesc.zOrder);
            }
        }
        return node;
    }

private:
    // Makes the node and sets what only its type knows. Null means an unknown type or a failure,
    // and build puts an empty node in its place. Optional keys are tested with find first, so that
    // a missing one leaves the widget's own default.
    Node* makeNode(const LayoutNodeDesc& d, const std::string& file) {
        const std::string& t = d.type;
        const char* owner = d.name.empty() ? file.c_str() : d.name.c_str();
        if (t == "Node" || t == "Layer") return Node::create();
        if (t == "Sprite") return makeSprite(d, file);
        if (t == "ImageView") {
            auto* view = ImageView::create();
            // The name comes before the picture, because loading passes it along with the
            // picture's name.
            view->setName(d.name);
            view->loadTexture(d.getString("image"));
            if (d.find("capInsets")) view->setCapInsets(d.getRect("capInsets", Rect::ZERO));
            return view;
        }
        if (t == "Panel") {
            auto* panel = Layout::create();
            panel->setName(d.name);
            applyPanel(panel, d);
            return panel;
        }
        if (t == "Button") {
            auto* button = Button::create();
            button->setName(d.name);
            if (d.find("capInsets")) button->setCapInsets(d.getRect("capInsets", Rect::ZERO));
            button->loadTextures(d.getString("normal"), d.getString("pressed"), d.getString("disabled"));
            if (d.find("titleFont")) button->setTitleFontName(d.getString("titleFont"));
            if (d.find("titleFontSize")) button->setTitleFontSize(d.getFloat("titleFontSize", 24));
            if (d.find("title")) button->setTitleSource(d.getString("title"));
            if (d.find("titleColor")) button->setTitleColor(d.getColor("titleColor", Color3B::WHITE));
            if (d.find("pressedZoom")) button->setZoomScale(d.getFloat("pressedZoom", 0.1f));
            button->setEnabled(d.getBool("enabled", true));
            // Comes after setEnabled, so that an explicit value in the file is the last one
            // applied.
            if (d.find("bright")) button->setBright(d.getBool("bright", true));
            return button;
        }
        if (t == "Text") {
            auto* text = Text::create();
            text->setName(d.name);
            if (d.find("font")) text->setFontName(d.getString("font"));
            text->setFontSize(d.getFloat("fontSize", 24));
            if (d.find("lineHeight")) text->setLineHeight(d.getFloat("lineHeight", 0));
            text->setTextHorizontalAlignment(hAlignFrom(d.getString("hAlign", "left")));
            text->setTextVerticalAlignment(vAlignFrom(d.getString("vAlign", "top")));
            text->setTextColor(opaque(d.getColor("textColor", Color3B::WHITE)));
            // Either key turns the shadow on and the other takes its default: a colour alone gives
            // an offset of (2, -2), an offset alone gives black.
            if (d.find("shadowColor") || d.find("shadowOffset")) {
                Vec2 offset = d.getVec2("shadowOffset", Vec2(2, -2));
                text->enableShadow(Color4B(d.getColor("shadowColor", Color3B::BLACK), 255), Size(offset.x, offset.y));
            }
            // The area falls back to the node's size: a size of 200 by 50 without areaSize gives a
            // text area of 200 by 50. applyCommon therefore skips the size for Text.
            Vec2 area = d.getVec2("areaSize", d.hasSize ? Vec2(d.size.width, d.size.height) : Vec2::ZERO);
            if (area.x > 0 || area.y > 0) text->setTextAreaSize(Size(area.x, area.y));
            text->setSourceString(d.getString("text"));
            return text;
        }
        if (t == "Slider") {
            auto* slider = Slider::create();
            slider->setName(d.name);
            slider->loadBarTexture(d.getString("bar"));
            slider->loadProgressBarTexture(d.getString("progress"));
            slider->loadSlidBallTextures(d.getString("ball"), d.getString("ballPressed"),
                                         d.getString("ballDisabled"));
            slider->setPercent(d.getInt("percent", 0));
            slider->setEnabled(d.getBool("enabled", true));
            return slider;
        }
        if (t == "CheckBox") {
            auto* box = CheckBox::create();
            box->setName(d.name);
            box->loadTextures(d.getString("background"), d.getString("backgroundSelected"), d.getString("cross"),
                              d.getString("backgroundDisabled"), d.getString("crossDisabled"));
            box->setSelected(d.getBool("selected", false));
            box->setEnabled(d.getBool("enabled", true));
            return box;
        }
        if (t == "ListView" || t == "ScrollView" || t == "PageView") return makeScroll(d);
        if (t == "LoadingBar") {
            auto* bar = LoadingBar::create();
            bar->setName(d.name);
            bar->loadTexture(d.getString("image"));
            bar->setPercent(d.getFloat("percent", 100));
            // Any value other than "rightToLeft", or none, gives LEFT.
            bar->setDirection(d.getString("direction") == "rightToLeft" ? LoadingBar::Direction::RIGHT
                                                                        : LoadingBar::Direction::LEFT);
            return bar;
        }
        if (t == "TextField" || t == "EditBox") {
            TextInput* input = nullptr;
            if (t == "TextField") {
                auto* field = TextField::create();
                field->setTextHorizontalAlignment(hAlignFrom(d.getString("hAlign", "left")));
                input = field;
            } else {
                // The size is zero when the file gives none. The background loads before setName
                // below, so it goes under the label "EditBox".
                auto* box = EditBox::create(d.size, d.getString("background"));
                if (d.find("placeholderFont")) box->setPlaceholderFontName(d.getString("placeholderFont"));
                if (d.find("placeholderFontSize")) box->setPlaceholderFontSize(d.getFloat("placeholderFontSize", 0));
                input = box;
            }
            input->setName(d.name);
            if (d.find("font")) input->setFontName(d.getString("font"));
            input->setFontSize(d.getFloat("fontSize", 24));
            input->setTextColor(opaque(d.getColor("textColor", Color3B::WHITE)));
            if (d.find("placeholderColor")) input->setPlaceHolderColor(opaque(d.getColor("placeholderColor", Color3B::GRAY)));
            // The placeholder is passed through tr here, while the text below is set as written.
            input->setPlaceHolder(tr(d.getString("placeholder")));
            input->setMaxLength(d.getInt("maxLength", 0));
            input->setPasswordEnabled(d.getBool("password", false));
            if (d.find("passwordChar")) input->setPasswordStyleText(d.getString("passwordChar"));
            // Set last, so that the length limit and password mode are already in place when the
            // text arrives.
            input->setString(d.getString("text"));
            return input;
        }
        if (t == "ProjectNode") return makeProjectNode(d, file);
        if (t == "Particle") {
            const std::string particleFile = d.getString("file");
            // An empty file name is not tried at all; it ends in the same warning as a failed
            // load.
            Node* particle = particleFile.empty() ? nullptr : ParticleSystemQuad::create(particleFile);
            if (!particle) {
                vq::logWarning("%s: particle \"%s\" of %s could not be made; an empty node stands in", file.c_str(),
                               particleFile.c_str(), owner);
            }
            return particle;
        }
        return nullptr;
    }

    // Looks for the picture as a sprite frame first and as a file second, so a frame wins over a
    // file of the same name. A missing picture is logged and still gives a sprite.
    Node* makeSprite(const LayoutNodeDesc& d, const std::string& file) {
        const std::string image = d.getString("image");
        Sprite* sprite = nullptr;
        if (!image.empty()) {
            // By the frame's name, so that the sprite can look it up again (another language's sheet).
            if (SpriteFrameCache::getInstance()->findSpriteFrame(image)) {
                sprite = Sprite::createWithSpriteFrameName(image);
            } else if (FileUtils::getInstance()->isFileExist(image)) {
                sprite = Sprite::create(image);
            }
            if (!sprite) {
                vq::logWarning("%s: picture %s of %s not found; an empty sprite stands in", file.c_str(), image.c_str(),
                               d.name.empty() ? "a sprite" : d.name.c_str());
            }
        }
        if (!sprite) {
            sprite = Sprite::create();
            // Only a sprite without a picture takes the size from the file; applyCommon skips the
            // size for sprites, so one with a picture keeps the picture's.
            if (sprite && d.hasSize) {
                sprite->setContentSize(d.size);
            }
        }
        if (!sprite) {
            return nullptr;
        }
        if (d.getBool("flipX", false)) sprite->setFlippedX(true);
        if (d.getBool("flipY", false)) sprite->setFlippedY(true);
        if (d.getString("blend") == "additive") sprite->setBlendMode(BlendMode::ADDITIVE);
        // This changes the texture and not the sprite, so other sprites drawn from the same
        // texture are affected too.
        if (d.getBool("nearest", false) && sprite->getTexture()) sprite->getTexture()->setAliasTexParameters();
        return sprite;
    }

    // Sets the background and clipping for panels and for the scrolling views, which are panels as
    // well.
    void applyPanel(Layout* panel, const LayoutNodeDesc& d) {
        panel->setClippingEnabled(d.getBool("clipping", false));
        if (d.find("backgroundColor")) {
            panel->setBackGroundColor(d.getColor("backgroundColor", Color3B::WHITE));
            // Clamped before the cast, since 300 would otherwise wrap round to 44. The opacity
            // must be set along with the colour, because a panel starts with 0 and would not show
            // it.
            panel->setBackGroundColorOpacity(static_cast<uint8_t>(std::clamp(d.getInt("backgroundOpacity", 255), 0, 255)));
        }
        if (d.find("capInsets")) panel->setBackGroundImageCapInsets(d.getRect("capInsets", Rect::ZERO));
        if (d.find("backgroundImage")) panel->setBackGroundImage(d.getString("backgroundImage"));
    }

    // Makes the three scrolling views. The order counts: panel settings, direction, gravity, then
    // size and inner size, as later steps use earlier ones.
    Node* makeScroll(const LayoutNodeDesc& d) {
        ScrollView* view = nullptr;
        if (d.type == "ListView") {
            auto* list = ListView::create();
            list->setItemsMargin(d.getFloat("itemMargin", 0));
            view = list;
        } else if (d.type == "PageView") {
            view = PageView::create();
        } else {
            view = ScrollView::create();
        }
        view->setName(d.name);
        applyPanel(view, d);
        // applyPanel has just turned clipping off if the file does not mention it; scrolling views
        // clip by default, so it is turned back on. An explicit value stays.
        if (d.find("clipping") == nullptr) view->setClippingEnabled(true);
        // A direction given for a PageView is not read; it keeps its own.
        if (d.type != "PageView") {
            const std::string dir = d.getString("direction", "vertical");
            ScrollView::Direction direction = ScrollView::Direction::VERTICAL;
            if (dir == "horizontal") direction = ScrollView::Direction::HORIZONTAL;
            else if (dir == "both") direction = ScrollView::Direction::BOTH;
            else if (dir == "none") direction = ScrollView::Direction::NONE;
            view->setDirection(direction);
        }
        // The type name is checked besides the cast, so gravity is read only for what the file
        // calls a ListView.
        if (auto* list = dynamic_cast<ListView*>(view); list && d.type == "ListView" && d.find("gravity")) {
            const std::string g = d.getString("gravity");
            using G = ListView::Gravity;
            G gravity = G::CENTER_HORIZONTAL;
            if (g == "left") gravity = G::LEFT;
            else if (g == "right") gravity = G::RIGHT;
            else if (g == "top") gravity = G::TOP;
            else if (g == "bottom") gravity = G::BOTTOM;
            else if (g == "center") gravity = view->getDirection() == ScrollView::Direction::HORIZONTAL
                                                  ? G::CENTER_VERTICAL : G::CENTER_HORIZONTAL;
            list->setGravity(gravity);
        }
        view->setBounceEnabled(d.getBool("bounce", true));
        // Inertia and the scroll bar are on by default except for a PageView.
        view->setInertiaScrollEnabled(d.getBool("inertia", d.type != "PageView"));
        view->setScrollBarEnabled(d.getBool("scrollBar", d.type != "PageView"));
        // applyCommon sets this size again later, but the inner size and the jump to the top need
        // the view's size now.
        if (d.hasSize) view->setContentSize(d.size);
        if (d.find("innerSize")) {
            Vec2 inner = d.getVec2("innerSize", Vec2::ZERO);
            view->setInnerContainerSize(Size(inner.x, inner.y));
            view->jumpToTop();
        }
        return view;
    }

    // Loads another layout file and returns its root as this node. An empty name, a loop, too deep
    // nesting or a failed load gives null, and build then makes an empty node.
    Node* makeProjectNode(const LayoutNodeDesc& d, const std::string& file) {
        const std::string nested = d.getString("file");
        if (nested.empty()) {
            vq::log("%s: ProjectNode %s names no file; an empty node stands in", file.c_str(), d.name.c_str());
            return nullptr;
        }
        const std::string full = FileUtils::getInstance()->fullPathForFilename(nested);
        // The list holds only the files being built at this moment. A file may therefore appear
        // twice side by side, while A including B including A is refused. With the first file in
        // the list, 15 nested levels fit and the 16th is refused.
        if (std::find(_includes.begin(), _includes.end(), full) != _includes.end() ||
            _includes.size() >= kMaxIncludeDepth) {
            vq::log("%s: ProjectNode %s includes %s, which includes it back; an empty node stands in", file.c_str(),
                    d.name.c_str(), nested.c_str());
            return nullptr;
        }
        LayoutDataPtr data = LayoutLoader::loadData(nested);
        if (!data) {
            return nullptr; // loadData logged it
        }
        // Pushed only for the time of the inner build; without the pop, a second use of the file
        // beside this one would look like a loop.
        _includes.push_back(full);
        Builder inner(_includes, _budget);
        Node* node = inner.build(data->root, nested);
        _includes.pop_back();
        if (node && d.getBool("play", false) && data->hasTimeline) {
            // The timeline is given the shared data pointer, not a copy of the layout.
            if (Timeline* timeline = Timeline::create(data)) {
                node->runAction(timeline);
                timeline->gotoFrameAndPlay(0, d.getBool("loop", true));
            }
        }
        return node;
    }

    // Sets the properties that all types share. For a nested layout they go onto its root, so
    // position, scale, colour and the rest replace the values from its own file.
    void applyCommon(Node* node, const LayoutNodeDesc& d) {
        // A nested layout keeps its own root name and tag unless the file gives them.
        const bool nested = d.type == "ProjectNode";
        if (!nested || !d.name.empty()) node->setName(d.name);
        if (!nested || d.tag != Node::INVALID_TAG) node->setTag(d.tag);
        // Without an anchor in the file, the default set by the type's init stays.
        if (d.hasAnchor) {
            node->setAnchorPoint(d.anchor);
        }
        const std::string& t = d.type;
        // These types get their size elsewhere: sprites and texts in their own branches, nested
        // layouts from their own file.
        if (d.hasSize && t != "Sprite" && t != "Text" && t != "ProjectNode" && t != "Particle") {
            node->setContentSize(d.size);
        }
        node->setPosition(d.position);
        node->setScale(d.scale.x, d.scale.y);
        node->setRotation(d.rotation);
        node->setCascadeOpacityEnabled(d.cascadeOpacity);
        node->setCascadeColorEnabled(d.cascadeColor);
        node->setOpacity(static_cast<uint8_t>(d.opacity));
        node->setColor(d.color);
        node->setVisible(d.visible);
        // Also covers the root of the load, which is not passed through addChild here.
        node->setLocalZOrder(d.zOrder);
        // Nodes that are not widgets ignore this setting, and a widget keeps its default when the
        // file does not give it.
        if (auto* widget = dynamic_cast<Widget*>(node); widget && d.hasTouchEnabled) {
            widget->setTouchEnabled(d.touchEnabled);
        }
    }

    std::vector<std::string>& _includes;
    LoadBudget& _budget;
};

} // namespace

// Returns the parsed file, shared and read-only, or null after a failure. Failures are not cached,
// so the next call tries again.
LayoutDataPtr LayoutLoader::loadData(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        vq::logWarning("layout %s not found", file.c_str());
        return nullptr;
    }
    {
        // The lock ends with this block, so a slow read does not hold up other threads.
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        auto it = g_cache.find(full);
        if (it != g_cache.end()) {
            return it->second;
        }
    }
    std::string text;
    if (!files->getContents(full, text)) {
        vq::logWarning("layout %s could not be read", file.c_str());
        return nullptr;
    }
    auto data = std::make_shared<LayoutData>();
    if (!LayoutParser::parse(text, file, *data)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // Two threads may parse the same file at once. emplace keeps the first result and the second
    // is dropped, so both callers get the same data.
    auto [it, inserted] = g_cache.emplace(full, std::move(data));
    return it->second;
}

// Drops only the cache's own references; data that a caller still holds through its pointer stays
// alive.
void LayoutLoader::purgeCache() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.clear();
}

// Builds a tree from data that is already parsed, with a fresh include list and budget for each
// call.
Node* LayoutLoader::createNodeFromData(const LayoutData& data, const std::string& file) {
    std::vector<std::string> includes;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (!full.empty()) {
        // The starting file goes on the list too, so that a nested layout including it is seen as
        // a loop. A name that resolves to no path is left out.
        includes.push_back(full);
    }
    LoadBudget budget;
    budget.file = file;
    Builder builder(includes, budget);
    return builder.build(data.root, file);
}

Node* LayoutLoader::createNode(const std::string& file) {
    // This local pointer keeps the data alive during the build, even if the cache is purged
    // meanwhile.
    LayoutDataPtr data = loadData(file);
    if (!data) {
        return nullptr;
    }
    return createNodeFromData(*data, file);
}

// Uses the same cache as createNode, so asking for both the node and the timeline of a file parses
// it once unless the cache is purged in between.
Timeline* LayoutLoader::createTimeline(const std::string& file) {
    LayoutDataPtr data = loadData(file);
    if (!data) {
        return nullptr;
    }
    return Timeline::create(data);
}

} // namespace vq::ui
