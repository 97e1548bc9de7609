// The server's form and query reading on any text, and the client's form encoding against it: what
// the client encodes, the server decodes to the same names and values.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "game/net/FormEncoding.h"
#include "game/net/HttpForm.h"
#include "server/http/Fields.h"
#include "server/http/FormDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(256);
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Any text as a form body or a query.
    server::Fields fields;
    server::addFormFields(text, fields);
    (void)server::percentDecode(text, true);
    (void)server::percentDecode(text, false);
    for (std::string_view field : {"uid", "mapId", "abilityIds", "reward", name.c_str()}) {
        (void)fields.text(field);
        if (auto number = fields.integer(field, -1000, 1000); number) {
            FUZZ_CHECK(number.value() >= -1000 && number.value() <= 1000);
        } else {
            FUZZ_CHECK(!number.error().msg.empty());
        }
        if (auto array = fields.json(field, nlohmann::json::value_t::array); array)
            FUZZ_CHECK(array.value().is_array());
        if (auto object = fields.json(field, nlohmann::json::value_t::object); object)
            FUZZ_CHECK(object.value().is_object());
    }
    // The integer reading takes exactly what std::to_string writes.
    if (auto number = server::parseInteger(text)) FUZZ_CHECK(std::to_string(*number) == text);

    // A field the client encodes comes back whole.
    if (!name.empty()) {
        game::HttpForm form;
        form.AddField(name, value);
        server::Fields decoded;
        server::addFormFields(game::encodeForm(form), decoded);
        FUZZ_CHECK(decoded.text(name) == value);
    }
    return 0;
}
