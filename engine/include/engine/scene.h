#pragma once
// Scenes (roots of what the director shows), layers and plain colour layers.
#include "engine/node.h"

namespace engine {

// The root of a screen; fills the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getDescription() const override { return "Scene"; }
};

// A full-screen group; positioned by its lower-left corner, scaled around its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override { return "Layer"; }
};

// A layer filled with one colour.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const DrawState& state) override;
    std::string getDescription() const override { return "ColorLayer"; }
};

} // namespace engine
