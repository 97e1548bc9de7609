/*
 * Turns a failed menu request into a sentence for the player. The reply's error code is read
 * first, and that code chooses the text, which is either returned for a screen's own tip line or
 * logged and put in the text dialog.
 */
#include "game/ui/menu/MenuFailure.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/frame/UICommonFunc.h"
#include "game/net/ApiRoutes.h"
#include "game/net/NetworkFunc.h"

namespace game {
namespace {

// The errCode of a refusal, as a number or a numeric string; 0 when there is none.
int errCodeOf(const nlohmann::json* data) {
    if (data == nullptr || !data->is_object()) return 0;
    auto it = data->find(api::key::errCode);
    if (it == data->end()) return 0;
    if (it->is_number_integer()) return it->get<int>();
    int code = 0;
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        // Reads leading digits only: "1003" gives 1003 and "12ab" gives 12. Text without a leading
        // number, or with one too large for int, leaves the 0 set above.
        std::from_chars(text.data(), text.data() + text.size(), code);
    }
    return code;
}

}  // namespace

std::string menuRefusalText(const nlohmann::json* data) {
    const int code = errCodeOf(data);
    // 0 stands for every reply without a usable code, a null one included.
    if (code == 0) return "服务器回复无法识别，操作没有完成";
    std::string known = NetworkFunc::ParserErrorCode(code);
    return known.empty() ? "操作失败（错误码 " + std::to_string(code) + "）" : known;
}

void showMenuRefusal(const nlohmann::json* data) {
    std::string text = menuRefusalText(data);
    engine::Log::error("菜单操作失败: {}", text);
    UICommonFunc::Tips_Text(std::move(text));
}

void showMenuNoReply() {
    engine::Log::error("菜单操作没有回复");
    UICommonFunc::Tips_Text(kMenuNoReply);
}

}  // namespace game
