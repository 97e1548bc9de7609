// An end-of-battle report as any client may post it: read and checked against the shipped maps, or
// refused with the malformed or the implausible answer; an accepted one is one that could happen.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ServerContent.h"
#include "server/economy/BattleReport.h"
#include "server/http/FormDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    server::Fields fields;
    server::addFormFields(fuzz::textOf(data, size), fields);
    auto report = server::readBattleReport(fields, fuzz::shippedEconomy());
    if (!report) {
        const int code = report.error().errCode;
        FUZZ_CHECK(code == 2009 || code == 2017);
        FUZZ_CHECK(!report.error().msg.empty());
        return 0;
    }
    const server::BattleResult& result = report.value();
    FUZZ_CHECK(result.liveTime >= 0);
    FUZZ_CHECK(result.money >= 0);
    FUZZ_CHECK(result.killNum >= 0);
    return 0;
}
