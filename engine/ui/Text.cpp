/*
 * Turns the template spellings of the two text alignments into enum values, each through its own
 * name table, passed to setFromName() together with the field to set.
 */
#include "engine/ui/Text.h"

#include "engine/ui/EnumNames.h"

namespace engine {

void Text::setAlignmentName(const std::string& name) {
    static const EnumName<TextAlign> kNames[] = {
        {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}};
    setFromName(alignment, name, kNames, "文字对齐方式");
}

void Text::setVerticalAlignmentName(const std::string& name) {
    static const EnumName<Vertical> kNames[] = {
        {"Top", Vertical::Top}, {"Middle", Vertical::Middle}, {"Bottom", Vertical::Bottom}};
    setFromName(verticalAlignment, name, kNames, "文字纵向对齐方式");
}

}  // namespace engine
