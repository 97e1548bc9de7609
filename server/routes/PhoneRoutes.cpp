#include <iostream>

#include "game/net/ApiRoutes.h"
#include "server/auth/AttemptLimit.h"
#include "server/auth/Crypto.h"
#include "server/auth/OneTimeCode.h"
#include "server/auth/PasswordHash.h"
#include "server/auth/PhoneRules.h"
#include "server/economy/Accounts.h"
#include "server/routes/Handlers.h"

// Phone accounts. Passwords and codes are never logged, never answered and kept only hashed. Each
// route reads what it needs in one transaction, does the slow hashing outside any, and writes in a
// second one that checks again what may have changed in between.
namespace server {
namespace {

namespace key = game::api::key;
namespace err = game::api::err;

std::string phoneSubject(const std::string& phone) {
    return "phone:" + phone;
}
std::string addressSubject(std::string_view peer) {
    return "address:" + std::string(peer);
}

Outcome lockedOutRefusal() {
    return refuse(err::tooManyAttempts, "too many failed attempts, try again later");
}

// One more failure against each subject, in the caller's transaction.
void countFailure(Transaction& tx, const std::string& subject, const AttemptPolicy& policy, int64_t now) {
    tx.setAttempts(subject, afterFailure(tx.attempts(subject), policy, now));
}

bool addressLockedOut(const OpenCall& c) {
    return lockedOut(c.storage.begin(Intent::Read)->attempts(addressSubject(c.peer)), c.now);
}

// The same work for a number without an account as with one, so that the time taken does not tell.
const std::string& stubPasswordHash() {
    static const std::string stub = hashPassword(randomHex(16));
    return stub;
}

struct PhoneForm {
    std::string phone;
    std::string password;
    std::string code;
};

// The form's fields, or why it is refused before anything is looked up.
game::Result<PhoneForm, ApiError> readForm(const Fields& fields, bool withCode) {
    using Out = game::Result<PhoneForm, ApiError>;
    PhoneForm form;
    form.phone = fields.text(key::phone).value_or("");
    form.password = fields.text(key::password).value_or("");
    form.code = fields.text(key::verifyCode).value_or("");
    if (!isPhoneNumber(form.phone)) return Out::failure({err::phoneInvalid, "phone needs 11 digits"});
    if (withCode && form.code.empty()) return Out::failure({err::codeInvalid, "code is missing"});
    if (!passwordFits(form.password)) return Out::failure({err::passwordInvalid, "password length"});
    return form;
}

// The number's code checked and used up, or the refusal with the failure counted; commits either way
// except on success, where the caller goes on in the same transaction.
std::optional<ApiError> useCode(Transaction& tx, const OpenCall& c, const PhoneForm& form) {
    auto code = tx.phoneCode(form.phone);
    const bool live = code && code->expiresAt > c.now;
    if (live && codeMatches(code->codeHash, form.code)) {
        tx.deletePhoneCode(form.phone);
        return std::nullopt;
    }
    if (code && (!live || code->wrongTries + 1 >= kCodeTries)) {
        tx.deletePhoneCode(form.phone);
    } else if (code) {
        ++code->wrongTries;
        tx.putPhoneCode(form.phone, *code);
    }
    countFailure(tx, addressSubject(c.peer), kPerAddress, c.now);
    tx.commit();
    return ApiError{err::codeInvalid, "the code is wrong, expired or used"};
}

nlohmann::json sessionFor(Transaction& tx, const OpenCall& c, int64_t uid) {
    Call call{c.fields, tx, c.economy, c.options, c.now, uid};
    return issueSession(call, uid);
}

}  // namespace

Outcome phoneLogin(OpenCall& c) {
    auto form = readForm(c.fields, false);
    if (!form) {
        // A password of the wrong length cannot be anyone's: it is simply wrong.
        if (form.error().errCode == err::passwordInvalid) return refuse(err::wrongPassword, "wrong password");
        return Outcome::failure(form.error());
    }
    const PhoneForm& f = form.value();
    std::optional<PhoneAccountRow> account;
    {
        auto tx = c.storage.begin(Intent::Read);
        if (lockedOut(tx->attempts(phoneSubject(f.phone)), c.now) ||
            lockedOut(tx->attempts(addressSubject(c.peer)), c.now)) {
            return lockedOutRefusal();
        }
        account = tx->phoneAccount(f.phone);
    }
    const bool matches = passwordMatches(account ? account->passwordHash : stubPasswordHash(), f.password);
    auto tx = c.storage.begin(Intent::Write);
    if (!matches || !account) {
        countFailure(*tx, phoneSubject(f.phone), kPerPhone, c.now);
        countFailure(*tx, addressSubject(c.peer), kPerAddress, c.now);
        tx->commit();
        return refuse(err::wrongPassword, "wrong phone or password");
    }
    // The password may have been reset while it was being checked.
    auto current = tx->phoneAccount(f.phone);
    if (!current || current->passwordHash != account->passwordHash)
        return refuse(err::wrongPassword, "password changed");
    tx->setAttempts(phoneSubject(f.phone), {});
    auto reply = sessionFor(*tx, c, account->uid);
    tx->commit();
    return reply;
}

Outcome accountSendCode(OpenCall& c) {
    const std::string phone = c.fields.text(key::phone).value_or("");
    if (!isPhoneNumber(phone)) return refuse(err::phoneInvalid, "phone needs 11 digits");
    if (addressLockedOut(c)) return lockedOutRefusal();
    // No SMS gateway here: the operator issues the code with the admin command.
    std::cerr << "gameserver: a code was asked for " << maskedPhone(phone) << " (issue-code --phone)"
              << std::endl;
    return nlohmann::json::object();
}

Outcome accountRegister(OpenCall& c) {
    auto form = readForm(c.fields, true);
    if (!form) return Outcome::failure(form.error());
    const PhoneForm& f = form.value();
    if (addressLockedOut(c)) return lockedOutRefusal();
    if (c.storage.begin(Intent::Read)->phoneAccount(f.phone))
        return refuse(err::phoneTaken, "phone has an account");
    const std::string hash = hashPassword(f.password);
    auto tx = c.storage.begin(Intent::Write);
    if (tx->phoneAccount(f.phone)) return refuse(err::phoneTaken, "phone has an account");
    if (auto refused = useCode(*tx, c, f)) return Outcome::failure(*refused);
    const int64_t uid = findOrOpenAccount(*tx, c.economy, sha256Hex("phone:" + f.phone), c.now);
    tx->addPhoneAccount({f.phone, uid, hash});
    auto reply = sessionFor(*tx, c, uid);
    tx->commit();
    std::cerr << "gameserver: phone account " << uid << " registered for " << maskedPhone(f.phone)
              << std::endl;
    return reply;
}

Outcome accountResetPassword(OpenCall& c) {
    auto form = readForm(c.fields, true);
    if (!form) return Outcome::failure(form.error());
    const PhoneForm& f = form.value();
    if (addressLockedOut(c)) return lockedOutRefusal();
    const std::string hash = hashPassword(f.password);
    auto tx = c.storage.begin(Intent::Write);
    auto account = tx->phoneAccount(f.phone);
    if (auto refused = useCode(*tx, c, f)) return Outcome::failure(*refused);
    if (!account) {
        // A code for a number without an account proves the number, but there is nothing to reset.
        tx->commit();
        return refuse(err::codeInvalid, "no account for this phone");
    }
    tx->setPhonePassword(f.phone, hash);
    tx->setAttempts(phoneSubject(f.phone), {});
    // The new session replaces the account's old one: a device that knew the old password is out.
    auto reply = sessionFor(*tx, c, account->uid);
    tx->commit();
    return reply;
}

}  // namespace server
