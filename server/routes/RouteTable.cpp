/*
 * Binds each path to its handler, its access rule and its kind of transaction. The post flag does
 * more than name the HTTP method: GameService opens a write transaction for it and a read one
 * otherwise, so a handler that changes data needs true. A row fills either handler or
 * ownTransactions.
 */
#include "server/routes/Handlers.h"

#include <array>

#include "game/net/ApiRoutes.h"

namespace server {

std::span<const Route> routeTable() {
    namespace r = game::api::route;
    // Static, because the returned span only points at the rows. The size must match their number:
    // too small fails to compile, too large adds empty rows with no handler.
    static const std::array<Route, 26> table = {{
        {r::health, false, Access::Open, health},
        {r::login, true, Access::Open, login},
        {r::accountLogin, true, Access::Open, nullptr, accountLogin},
        {r::accountSendCode, true, Access::Open, nullptr, accountSendCode},
        {r::accountRegister, true, Access::Open, nullptr, accountRegister},
        {r::accountResetPassword, true, Access::Open, nullptr, accountResetPassword},
        {r::role, false, Access::Player, role},
        {r::buyRole, true, Access::Player, buyRole},
        {r::headImage, false, Access::Player, headImage},
        {r::buyHeadImage, true, Access::Player, buyHeadImage},
        {r::useHeadImage, true, Access::Player, useHeadImage},
        {r::map, false, Access::Player, map},
        {r::achievement, false, Access::Player, achievement},
        {r::collection, false, Access::Player, collection},
        {r::talent, false, Access::Player, talent},
        {r::buyTalent, true, Access::Player, buyTalent},
        {r::resetTalent, true, Access::Player, resetTalent},
        {r::setNickname, true, Access::Player, setNickname},
        {r::advertisement, true, Access::Player, advertisement},
        {r::moneyRankingList, false, Access::Session, moneyRankingList},
        {r::mailList, false, Access::Player, mailList},
        {r::getReward, true, Access::Player, getReward},
        {r::getAllReward, true, Access::Player, getAllReward},
        {r::delAllMail, true, Access::Player, delAllMail},
        {r::startBattle, true, Access::Player, startBattle},
        {r::endBattle, true, Access::Player, endBattle},
    }};
    return table;
}

}  // namespace server
