/*
 * Encodes names and values separately before joining them, so the separators stay bare; a form
 * without fields gives empty text.
 */
#include "game/net/FormEncoding.h"

namespace game {

std::string encodeForm(const HttpForm& form) {
    std::string body;
    for (const auto& [name, value] : form.fields()) {
        if (!body.empty()) body += '&';
        body += engine::percentEncode(name);
        body += '=';
        body += engine::percentEncode(value);
    }
    return body;
}

}  // namespace game
