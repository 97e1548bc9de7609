/*
 * Computes an MD5 digest through OpenSSL's EVP interface and writes it out as hex text.
 */
#include "game/update/Md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace game::Resource {

std::string md5Hex(std::string_view bytes) {
    // Owned by the pointer, so the context is freed on the throw below too.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &size) != 1) {
        throw std::runtime_error("MD5 is not available from OpenSSL");
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0xA7 becomes "a7", and 16 bytes give 32 digits.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

}  // namespace game::Resource
