/*
 * Maps template spellings to the image's enum values, one table per enumeration, with setFromName
 * doing the lookup.
 */
#include "engine/ui/Image.h"

#include "engine/ui/EnumNames.h"

namespace engine {

void Image::setTypeName(const std::string& name) {
    // A new enumerator needs a row here before templates can name it; the rows also supply the
    // choices that the error lists.
    static const EnumName<Type> kNames[] = {
        {"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}};
    setFromName(type, name, kNames, "图片类型");
}

void Image::setFillMethodName(const std::string& name) {
    static const EnumName<FillMethod> kNames[] = {{"Horizontal", FillMethod::Horizontal},
                                                  {"Vertical", FillMethod::Vertical},
                                                  {"Radial360", FillMethod::Radial360}};
    setFromName(fillMethod, name, kNames, "填充方式");
}

}  // namespace engine
