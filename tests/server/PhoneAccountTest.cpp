/*
 * Calls GameService directly, without a network, to check registration, login and password reset
 * by phone number. A code comes from the admin command, is spent by a registration or a reset, and
 * the reply carries the uid and token of a new session, which `reaches` tries on a route that
 * needs one. The service and the issuing of codes read the same test-controlled clock, so
 * lock-outs and expiry are tested by moving `now`. The caller's address is a plain argument, which
 * lets the tests tell failures counted per number from those counted per address.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "game/net/ApiRoutes.h"
#include "server/admin/AdminCommands.h"
#include "server/auth/OneTimeCode.h"
#include "server/routes/GameService.h"
#include "server/storage/sqlite/SqliteDb.h"
#include "server/storage/sqlite/SqliteStorage.h"
#include "tests/server/ServiceHelpers.h"

namespace server {
namespace {

namespace route = game::api::route;
namespace err = game::api::err;

// Eleven digits, the length the service insists on; the password lies within the accepted 8 to 64
// characters.
constexpr const char* kPhone = "13800138000";
constexpr const char* kPassword = "correct-horse-9";

using testing_service::economy;
using testing_service::routeOf;

// The service over a database file of its own (so that the tests can read what it stored), a clock
// the test sets, and requests from an address the test names.
class PhoneAccountTest : public ::testing::Test {
protected:
    // The comma expression deletes a file left by an earlier process with the same id before the
    // storage opens it. The clock lambda reads `now` at each call, so a test can move time after
    // the service is built.
    PhoneAccountTest()
        : file(std::filesystem::temp_directory_path() / ("phone_" + std::to_string(::getpid()) + ".sqlite")),
          storage((std::filesystem::remove(file), file.string())),
          service(storage, economy(), {false, 86400}, [this] { return now; }) {}
    ~PhoneAccountTest() override {
        // SQLite's write-ahead log keeps two side files next to the database. Removing a file that
        // does not exist is no error here.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
    }

    // Returns only the JSON body, so the tests judge by its `code` and `errCode` and not by the
    // HTTP status. `peer` is the address that failures are counted against.
    nlohmann::json ask(std::string_view path, std::vector<std::pair<std::string, std::string>> fields,
                       const std::string& peer = "10.0.0.1", const std::string& token = "") {
        Fields f;
        for (auto& [k, v] : fields)
            f.set(k, v);
        return service.handle(routeOf(path), f, token, peer).body;
    }
    nlohmann::json login(const std::string& phone, const std::string& password,
                         const std::string& peer = "10.0.0.1") {
        return ask(route::accountLogin, {{"phone", phone}, {"password", password}}, peer);
    }
    std::string issue(const std::string& phone = kPhone) {
        // The code's age counts from the test's clock. value() throws if the command gave no code,
        // which fails the test.
        return issueCodeCommand(storage, phone, now).value();
    }
    nlohmann::json registerWith(const std::string& code, const std::string& phone = kPhone,
                                const std::string& password = kPassword,
                                const std::string& peer = "10.0.0.1") {
        return ask(route::accountRegister, {{"phone", phone}, {"code", code}, {"password", password}}, peer);
    }
    nlohmann::json reset(const std::string& code, const std::string& password,
                         const std::string& phone = kPhone) {
        return ask(route::accountResetPassword, {{"phone", phone}, {"code", code}, {"password", password}});
    }
    // Gives 0 when the reply has no errCode, so a success never passes for an expected refusal.
    // The reply must hold a `data` object.
    static int errCode(const nlohmann::json& reply) { return reply["data"].value("errCode", 0); }
    // A route only a logged-in player reaches.
    bool reaches(const nlohmann::json& loginReply) {
        // Needs the reply of a successful login, registration or reset, as a refusal has no uid
        // and token to read.
        const std::string uid = loginReply["data"]["uid"];
        const std::string token = loginReply["data"]["token"];
        return ask(route::map, {{"uid", uid}}, "10.0.0.1", token)["code"] == 0;
    }

    // Members are initialised in this order: the storage opens `file` and the service uses the
    // storage, so they must not be rearranged.
    const std::filesystem::path file;
    int64_t now = 1'700'000'000;
    SqliteStorage storage;
    GameService service;
};

TEST_F(PhoneAccountTest, ARegisteredNumberLogsInWithItsPasswordIntoAFreshAccount) {
    auto registered = registerWith(issue());
    ASSERT_EQ(registered["code"], 0) << registered.dump();
    EXPECT_TRUE(reaches(registered));
    EXPECT_EQ(registered["data"]["money"], 500);  // the starter set, as a device's first login gets

    auto loggedIn = login(kPhone, kPassword);
    ASSERT_EQ(loggedIn["code"], 0) << loggedIn.dump();
    EXPECT_EQ(loggedIn["data"]["uid"], registered["data"]["uid"]);
    EXPECT_EQ(loggedIn["data"]["token"].get<std::string>().size(), 64u);
    EXPECT_TRUE(reaches(loggedIn));
    EXPECT_FALSE(reaches(registered));  // the new login replaced the old session
}

TEST_F(PhoneAccountTest, AWrongPasswordAndAnUnknownNumberGetTheSameRefusal) {
    ASSERT_EQ(registerWith(issue())["code"], 0);
    EXPECT_EQ(errCode(login(kPhone, "wrong-password")), err::wrongPassword);
    // Same code as for a wrong password, so the reply does not tell whether a number is
    // registered.
    EXPECT_EQ(errCode(login("13900139000", kPassword)), err::wrongPassword);
    // A login does not complain about a password's length, only that it is wrong; the number's
    // form, on the next line, does get its own error.
    EXPECT_EQ(errCode(login(kPhone, "short")), err::wrongPassword);
    EXPECT_EQ(errCode(login("1380013800", kPassword)), err::phoneInvalid);
}

TEST_F(PhoneAccountTest, TheFormIsCheckedBeforeAnyCodeIsSpent) {
    // One code serves all the cases, so the successful registration after the loop proves that
    // none of the refusals used it up.
    const std::string code = issue();
    struct Case {
        std::string phone, code, password;
        int errCode;
    } cases[] = {
        {"1380013800", code, kPassword, err::phoneInvalid},    // ten digits
        {"138001380000", code, kPassword, err::phoneInvalid},  // twelve
        {"1380013800a", code, kPassword, err::phoneInvalid},
        {kPhone, "", kPassword, err::codeInvalid},
        {kPhone, code, "1234567", err::passwordInvalid},  // one short of eight
        {kPhone, code, std::string(65, 'x'), err::passwordInvalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errCode(registerWith(c.code, c.phone, c.password)), c.errCode)
            << c.phone << " " << c.password;
    EXPECT_EQ(registerWith(code)["code"], 0);  // still unused
    EXPECT_EQ(errCode(registerWith(issue())), err::phoneTaken);
}

TEST_F(PhoneAccountTest, ANumberIsLockedOutAfterFiveWrongPasswordsForAQuarterOfAnHour) {
    ASSERT_EQ(registerWith(issue())["code"], 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(errCode(login(kPhone, "wrong-password", "10.0.0." + std::to_string(i + 2))),
                  err::wrongPassword);
    // Locked whatever the password and wherever from.
    EXPECT_EQ(errCode(login(kPhone, kPassword, "10.0.1.1")), err::tooManyAttempts);
    // A quarter of an hour is 900 seconds: at 899 the right password is still refused, at 900 it
    // works. The refused tries in between do not start the wait again.
    now += 15 * 60 - 1;
    EXPECT_EQ(errCode(login(kPhone, kPassword)), err::tooManyAttempts);
    now += 1;
    EXPECT_EQ(login(kPhone, kPassword)["code"], 0);
}

TEST_F(PhoneAccountTest, AnAddressIsLockedOutAfterTwentyFailuresOverAnyNumbers) {
    ASSERT_EQ(registerWith(issue())["code"], 0);
    // Numbers 13900139000 to 13900139019 fail once each, far from the five that lock a number, so
    // only the address reaches its limit.
    for (int i = 0; i < 20; ++i) {
        const std::string phone = "1390013" + std::to_string(9000 + i);
        EXPECT_EQ(errCode(login(phone, "guess-guess", "10.9.9.9")), err::wrongPassword) << i;
    }
    EXPECT_EQ(errCode(login(kPhone, kPassword, "10.9.9.9")), err::tooManyAttempts);
    // The lock holds for registering too, even with a valid code for a number that has no
    // failures.
    EXPECT_EQ(errCode(registerWith(issue("13700137000"), "13700137000", kPassword, "10.9.9.9")),
              err::tooManyAttempts);
    EXPECT_EQ(login(kPhone, kPassword, "10.1.1.1")["code"], 0);  // another address is not held up
}

TEST_F(PhoneAccountTest, AResetWithAnIssuedCodeChangesThePasswordAndEndsTheOldSession) {
    auto registered = registerWith(issue());
    ASSERT_EQ(registered["code"], 0);
    auto reply = reset(issue(), "a-new-password");
    ASSERT_EQ(reply["code"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["uid"], registered["data"]["uid"]);
    // The reset opens a session of its own, and the one from the registration no longer works.
    EXPECT_FALSE(reaches(registered));
    EXPECT_EQ(errCode(login(kPhone, kPassword)), err::wrongPassword);
    EXPECT_EQ(login(kPhone, "a-new-password")["code"], 0);
}

TEST_F(PhoneAccountTest, AResetLiftsTheNumbersLockOut) {
    ASSERT_EQ(registerWith(issue())["code"], 0);
    for (int i = 0; i < 5; ++i)
        login(kPhone, "wrong-password", "10.0.0." + std::to_string(i + 2));
    ASSERT_EQ(errCode(login(kPhone, kPassword)), err::tooManyAttempts);
    // The clock stands still in this test, so only the reset can have lifted the lock.
    ASSERT_EQ(reset(issue(), "a-new-password")["code"], 0);
    EXPECT_EQ(login(kPhone, "a-new-password")["code"], 0);
}

TEST_F(PhoneAccountTest, WrongExpiredUsedAndNeverIssuedCodesAreRefused) {
    ASSERT_EQ(registerWith(issue())["code"], 0);
    EXPECT_EQ(errCode(reset("000000", "a-new-password", "13600136000")), err::codeInvalid);  // never issued

    const std::string code = issue();
    // Picks a value sure to differ from the issued code, which might by chance be 123456 itself.
    const std::string wrong = code == "123456" ? "654321" : "123456";
    EXPECT_EQ(errCode(reset(wrong, "a-new-password")), err::codeInvalid);
    ASSERT_EQ(reset(code, "a-new-password")["code"], 0);  // a wrong try leaves the code usable
    EXPECT_EQ(errCode(reset(code, "another-password")), err::codeInvalid);  // used

    const std::string late = issue();
    // Exactly kCodeSeconds later the code is already refused, so its last valid second is the one
    // before.
    now += kCodeSeconds;
    EXPECT_EQ(errCode(reset(late, "another-password")), err::codeInvalid);  // expired

    const std::string guessed = issue();
    const std::string other = guessed == "123456" ? "654321" : "123456";
    // Each wrong try counts against the code; after kCodeTries of them even the right one is
    // refused.
    for (int i = 0; i < kCodeTries; ++i)
        EXPECT_EQ(errCode(reset(other, "another-password")), err::codeInvalid);
    EXPECT_EQ(errCode(reset(guessed, "another-password")), err::codeInvalid);  // guessed at too often
    // The password from the one successful reset still holds, so the refused resets changed
    // nothing, and their failures did not lock the number's login.
    EXPECT_EQ(login(kPhone, "a-new-password")["code"], 0);
}

TEST_F(PhoneAccountTest, ANewCodeReplacesTheEarlierOne) {
    const std::string first = issue();
    const std::string second = issue();
    // Two codes can come out equal by chance; the first would then be valid, and trying it would
    // use it up.
    if (first != second) {
        EXPECT_EQ(errCode(registerWith(first)), err::codeInvalid);
    }
    EXPECT_EQ(registerWith(second)["code"], 0);
}

TEST_F(PhoneAccountTest, PasswordsAndCodesAreStoredOnlyAsHashesAndNeverPrinted) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const std::string code = issue();
    ask(route::accountSendCode, {{"phone", kPhone}});
    registerWith(code);
    login(kPhone, "wrong-password");
    login(kPhone, kPassword);
    reset(issue(), "a-new-password");
    // The capture began before the first code was issued, so it covers whatever the command and
    // the service print along the way.
    const std::string printed =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    for (const std::string& secret :
         {std::string(kPassword), std::string("wrong-password"), std::string("a-new-password"), code})
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret << " in " << printed;
    EXPECT_EQ(printed.find(kPhone), std::string::npos) << "the number is masked in the log";

    // The earlier codes have been spent, so a new one is issued to have a stored row to look at.
    const std::string fresh = issue();
    // A second connection to the same file reads what the service has committed.
    SqliteDb db(file.string());
    auto& hash = db.prepare("SELECT password_hash FROM phone_accounts");
    // The registration's reply was not looked at above; a row here shows that it went through.
    ASSERT_TRUE(hash.step());
    // rfind from position 0 tests for a prefix, here the one that marks an encoded Argon2id hash.
    EXPECT_EQ(hash.text(0).rfind("$argon2id$", 0), 0u) << hash.text(0);
    EXPECT_EQ(hash.text(0).find("a-new-password"), std::string::npos);
    auto& stored = db.prepare("SELECT code_hash FROM phone_codes");
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.text(0).find(fresh), std::string::npos);
}

TEST_F(PhoneAccountTest, AskingForACodeChecksTheNumberOnly) {
    // Succeeds although no account has this number yet.
    EXPECT_EQ(ask(route::accountSendCode, {{"phone", kPhone}})["code"], 0);
    EXPECT_EQ(errCode(ask(route::accountSendCode, {{"phone", "138001380"}})), err::phoneInvalid);
}

TEST_F(PhoneAccountTest, TheFormWithoutCredentialsStillNeedsTheDevelopmentLogin) {
    // With no phone field the request is taken as a state and uid form. The next two lines show
    // that a missing field is reported before the development login is refused.
    EXPECT_EQ(errCode(ask(route::accountLogin, {{"state", "state"}, {"uid", "uid"}})), err::loginRefused);
    EXPECT_EQ(errCode(ask(route::accountLogin, {{"uid", "uid"}})), err::accountLoginState);
    EXPECT_EQ(errCode(ask(route::accountLogin, {{"state", "state"}})), err::accountLoginUid);
}

}  // namespace
}  // namespace server
