#pragma once
// Base of the full-screen layers the main control puts on its scenes (start, map, chapter, choice):
// the main control calls display() once the layer is built.
#include "engine/scene.h"

#include <string>

class bwScreenLayer : public engine::Layer {
public:
    // Shows the layer; screens override it with their entrance.
    virtual void display() {}
    std::string getDescription() const override { return screenName(); }
    virtual std::string screenName() const { return "bwScreenLayer"; }
};

// Declares create() and the class name for a screen layer.
#define BW_SCREEN_CLASS(Name)                                                                       \
public:                                                                                             \
    static Name* create() { return engine::createAutoreleased<Name>(); }                            \
    std::string screenName() const override { return #Name; }
