// UI layout files: the layout reader builds the widget tree, which is then searched and laid out.
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Size design;
    if (engine::ui::Widget* root = engine::ui::LayoutReader::loadFromString(text, "fuzz.ExportJson", &design))
        (void)engine::ui::findWidget(root, "closeBtn");
    fuzz::endRun();
    return 0;
}
