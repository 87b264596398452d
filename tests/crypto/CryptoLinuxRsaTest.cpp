#include <gtest/gtest.h>

#include <openssl/err.h>

#include <cstdlib>
#include <string>

#include <trelvo/ICryptography.h>
#include <trelvo/Secret.h>

#include "tests/crypto/CryptoSupport.h"
#include "tests/reference/crypto_reference.inc"
#include "tests/support/Bytes.h"

namespace {

using namespace trelvo;
using namespace trelvo::crypto;
using trelvo::test::Bytes;
using trelvo::test::bytes;
using trelvo::test::contentOf;
using trelvo::test::dataFile;
using trelvo::test::head;
using trelvo::test::joined;
using trelvo::test::opened;
using trelvo::test::readFile;
using trelvo::test::TemporaryFolder;
using trelvo::test::textBytes;
using trelvo::test::view;
using trelvo::test::writeFile;

constexpr std::size_t kModulusSize = 256;
constexpr char kPassPhrase[] = "open sesame";
constexpr auto kUnknownPadding = static_cast<PaddingType>(77);

struct Outcome {
  Status status;
  Bytes output;

  bool operator==(const Outcome& other) const {
    return status == other.status && output == other.output;
  }
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
  return stream << "status " << outcome.status << ", " << outcome.output.size() << " bytes";
}

Outcome decrypt(const Bytes& input, const std::string& keyFile, PaddingType padding,
                const char* passphrase = nullptr) {
  Buffer output;
  const Status status = opened()->decryptRsaPrivate(view(input), keyFile.c_str(),
                                                    Secret::create(passphrase), output, padding);
  return {status, contentOf(output)};
}

Outcome encrypt(const Bytes& input, const std::string& keyFile, PaddingType padding) {
  Buffer output;
  const Status status = opened()->encryptRsaPublic(view(input), keyFile.c_str(), output, padding);
  return {status, contentOf(output)};
}

Outcome failed(Status status) { return {status, {}}; }

/// Lets the program `openssl` turn `input` into something with a key of the test data.
Bytes byOpensslProgram(const std::string& operation, const std::string& padding,
                       const Bytes& input) {
  const TemporaryFolder folder;
  writeFile(folder.file("in"), input);
  const std::string command = "openssl pkeyutl " + operation +
                              " -pkeyopt rsa_padding_mode:" + padding + " -in " +
                              folder.file("in") + " -out " + folder.file("out");
  // NOLINTNEXTLINE(cert-env33-c,concurrency-mt-unsafe): the whole point
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return readFile(folder.file("out"));
}

Bytes encryptedByOpensslProgram(const std::string& padding, const Bytes& input) {
  return byOpensslProgram("-encrypt -pubin -inkey " + dataFile("public.pem"), padding, input);
}

Bytes decryptedByOpensslProgram(const std::string& padding, const Bytes& input) {
  return byOpensslProgram("-decrypt -inkey " + dataFile("private_pkcs8.pem"), padding, input);
}

Bytes message() { return bytes(kRsaMessage); }

}  // namespace

TEST(CryptoLinuxRsa, DecryptsBlocksThatWerePaddedByHand) {
  const std::string key = dataFile("private_pkcs8.pem");
  EXPECT_EQ(decrypt(bytes(kRsaOaep), key, PaddingOaep), (Outcome{StatusOk, message()}));
  EXPECT_EQ(decrypt(bytes(kRsaPkcs1), key, PaddingPkcs1), (Outcome{StatusOk, message()}));
  EXPECT_EQ(decrypt(bytes(kRsaBareBlock), key, PaddingNone),
            (Outcome{StatusOk, bytes(kRsaPlainBlock)}));
}

TEST(CryptoLinuxRsa, AnEmptyMessageDecryptsToNoBytes) {
  const std::string key = dataFile("private_pkcs8.pem");
  EXPECT_EQ(decrypt(bytes(kRsaEmptyOaep), key, PaddingOaep), (Outcome{StatusOk, {}}));
  EXPECT_EQ(decrypt(bytes(kRsaEmptyPkcs1), key, PaddingPkcs1), (Outcome{StatusOk, {}}));
}

TEST(CryptoLinuxRsa, WithoutPaddingABlockIsRaisedToTheExponent) {
  for (const PaddingType padding : {PaddingNone, static_cast<PaddingType>(0), kUnknownPadding}) {
    EXPECT_EQ(encrypt(bytes(kRsaPlainBlock), dataFile("public.pem"), padding),
              (Outcome{StatusOk, bytes(kRsaBareBlock)}));
  }
}

TEST(CryptoLinuxRsa, TheOpensslProgramDecryptsWhatIsEncryptedHere) {
  const Outcome oaep = encrypt(message(), dataFile("public.pem"), PaddingOaep);
  ASSERT_EQ(oaep.status, StatusOk);
  EXPECT_EQ(oaep.output.size(), kModulusSize);
  EXPECT_EQ(decryptedByOpensslProgram("oaep", oaep.output), message());

  const Outcome pkcs1 = encrypt(message(), dataFile("public.pem"), PaddingPkcs1);
  ASSERT_EQ(pkcs1.status, StatusOk);
  EXPECT_EQ(pkcs1.output.size(), kModulusSize);
  EXPECT_EQ(decryptedByOpensslProgram("pkcs1", pkcs1.output), message());
}

TEST(CryptoLinuxRsa, WhatTheOpensslProgramEncryptsIsDecryptedHere) {
  const std::string key = dataFile("private_pkcs1.pem");
  EXPECT_EQ(decrypt(encryptedByOpensslProgram("oaep", message()), key, PaddingOaep),
            (Outcome{StatusOk, message()}));
  EXPECT_EQ(decrypt(encryptedByOpensslProgram("pkcs1", message()), key, PaddingPkcs1),
            (Outcome{StatusOk, message()}));
  EXPECT_EQ(decrypt(encryptedByOpensslProgram("none", bytes(kRsaPlainBlock)), key, PaddingNone),
            (Outcome{StatusOk, bytes(kRsaPlainBlock)}));
}

TEST(CryptoLinuxRsa, TheOutputIsAppended) {
  Buffer output;
  const unsigned char before[] = {1, 2, 3};
  output.append(before, 3);
  EXPECT_EQ(
      opened()->decryptRsaPrivate(view(bytes(kRsaOaep)), dataFile("private_pkcs8.pem").c_str(),
                                  nullptr, output, PaddingOaep),
      StatusOk);
  EXPECT_EQ(contentOf(output), joined({bytes("010203"), message()}));
}

TEST(CryptoLinuxRsa, TakesTheWholeInputWhereverItsReadPositionStands) {
  const Bytes block = bytes(kRsaOaep);
  ReadOnlyBuffer input = view(block);
  ASSERT_EQ(input.setReadPosition(200), StatusOk);
  Buffer output;
  EXPECT_EQ(opened()->decryptRsaPrivate(input, dataFile("private_pkcs8.pem").c_str(), nullptr,
                                        output, PaddingOaep),
            StatusOk);
  EXPECT_EQ(contentOf(output), message());
  EXPECT_EQ(input.readPosition(), 200U);
}

TEST(CryptoLinuxRsa, ReadsPrivateKeysInAllFourForms) {
  for (const char* const plain : {"private_pkcs1.pem", "private_pkcs8.pem"}) {
    EXPECT_EQ(decrypt(bytes(kRsaOaep), dataFile(plain), PaddingOaep),
              (Outcome{StatusOk, message()}))
        << plain;
    EXPECT_EQ(decrypt(bytes(kRsaOaep), dataFile(plain), PaddingOaep, "not needed"),
              (Outcome{StatusOk, message()}))
        << plain;
  }
  for (const char* const shielded :
       {"private_pkcs1_protected.pem", "private_pkcs8_protected.pem"}) {
    EXPECT_EQ(decrypt(bytes(kRsaOaep), dataFile(shielded), PaddingOaep, kPassPhrase),
              (Outcome{StatusOk, message()}))
        << shielded;
  }
}

TEST(CryptoLinuxRsa, AProtectedKeyNeedsItsPassPhraseAndNobodyIsAsked) {
  for (const char* const shielded :
       {"private_pkcs1_protected.pem", "private_pkcs8_protected.pem"}) {
    for (const char* const passphrase :
         {static_cast<const char*>(nullptr), "", "open sesam", "open sesame "}) {
      EXPECT_EQ(decrypt(bytes(kRsaOaep), dataFile(shielded), PaddingOaep, passphrase),
                failed(StatusFileError))
          << shielded;
    }
  }
}

TEST(CryptoLinuxRsa, APassPhraseLongerThanOpenSslTakesIsWrong) {
  const std::string endless(100000, 'x');
  for (const char* const shielded :
       {"private_pkcs1_protected.pem", "private_pkcs8_protected.pem"}) {
    EXPECT_EQ(decrypt(bytes(kRsaOaep), dataFile(shielded), PaddingOaep, endless.c_str()),
              failed(StatusFileError));
  }
}

TEST(CryptoLinuxRsa, OtherFilesAreNoPrivateKeys) {
  for (const char* const other : {"public.pem", "public_pkcs1.pem", "ec_private.pem",
                                  "ec_private_sec1.pem", "certificate.pem", "no such file", ""}) {
    EXPECT_EQ(decrypt(bytes(kRsaOaep), dataFile(other), PaddingOaep), failed(StatusFileError))
        << other;
  }
}

TEST(CryptoLinuxRsa, OtherFilesAreNoPublicKeys) {
  for (const char* const other : {"public_pkcs1.pem", "private_pkcs1.pem", "private_pkcs8.pem",
                                  "ec_public.pem", "certificate.pem", "no such file", ""}) {
    EXPECT_EQ(encrypt(message(), dataFile(other), PaddingOaep), failed(StatusFileError)) << other;
  }
}

TEST(CryptoLinuxRsa, TheKeyMayStandBehindOtherBlocks) {
  const TemporaryFolder folder;
  writeFile(folder.file("both.pem"),
            joined({readFile(dataFile("certificate.pem")), textBytes("a remark\n"),
                    readFile(dataFile("public.pem")), readFile(dataFile("private_pkcs1.pem"))}));
  EXPECT_EQ(decrypt(bytes(kRsaOaep), folder.file("both.pem"), PaddingOaep),
            (Outcome{StatusOk, message()}));
  EXPECT_EQ(encrypt(bytes(kRsaPlainBlock), folder.file("both.pem"), PaddingNone),
            (Outcome{StatusOk, bytes(kRsaBareBlock)}));
}

TEST(CryptoLinuxRsa, ADamagedKeyFileIsRefusedWhereverItEnds) {
  const TemporaryFolder folder;
  const Bytes pem = readFile(dataFile("private_pkcs8.pem"));
  for (std::size_t length = 0; length + 2 < pem.size(); length += 97) {
    writeFile(folder.file("cut.pem"), head(pem, length));
    EXPECT_EQ(decrypt(bytes(kRsaOaep), folder.file("cut.pem"), PaddingOaep),
              failed(StatusFileError));
  }
  writeFile(folder.file("noise.pem"),
            textBytes("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"));
  EXPECT_EQ(decrypt(bytes(kRsaOaep), folder.file("noise.pem"), PaddingOaep),
            failed(StatusFileError));
}

TEST(CryptoLinuxRsa, WhatIsMissingIsAnInvalidParameter) {
  const Bytes some = message();
  Buffer output;
  const auto cryptography = opened();
  const std::string publicKey = dataFile("public.pem");
  const std::string privateKey = dataFile("private_pkcs8.pem");
  EXPECT_EQ(cryptography->encryptRsaPublic({}, publicKey.c_str(), output, PaddingOaep),
            StatusInvalidParameter);
  EXPECT_EQ(cryptography->encryptRsaPublic({nullptr, 5}, publicKey.c_str(), output, PaddingOaep),
            StatusInvalidParameter);
  EXPECT_EQ(
      cryptography->encryptRsaPublic({some.data(), 0}, publicKey.c_str(), output, PaddingOaep),
      StatusInvalidParameter);
  EXPECT_EQ(cryptography->encryptRsaPublic(view(some), nullptr, output, PaddingOaep),
            StatusInvalidParameter);
  EXPECT_EQ(cryptography->decryptRsaPrivate({}, privateKey.c_str(), nullptr, output, PaddingOaep),
            StatusInvalidParameter);
  EXPECT_EQ(cryptography->decryptRsaPrivate({nullptr, 5}, privateKey.c_str(), nullptr, output,
                                            PaddingOaep),
            StatusInvalidParameter);
  EXPECT_EQ(cryptography->decryptRsaPrivate({some.data(), 0}, privateKey.c_str(), nullptr, output,
                                            PaddingOaep),
            StatusInvalidParameter);
  EXPECT_EQ(cryptography->decryptRsaPrivate(view(some), nullptr, nullptr, output, PaddingOaep),
            StatusInvalidParameter);
  EXPECT_EQ(output.size(), 0U);
}

TEST(CryptoLinuxRsa, WithoutPaddingTheInputMustBeAsLongAsTheModulus) {
  for (const std::size_t length : {std::size_t{1}, kModulusSize - 1, kModulusSize + 1}) {
    EXPECT_EQ(encrypt(Bytes(length, 1), dataFile("public.pem"), PaddingNone), failed(StatusFailed));
  }
  EXPECT_EQ(encrypt(Bytes(kModulusSize, 0xFF), dataFile("public.pem"), PaddingNone),
            failed(StatusFailed));  // above the modulus
}

TEST(CryptoLinuxRsa, PaddingsTakeUpToTheirLimit) {
  const std::string key = dataFile("public.pem");
  EXPECT_EQ(encrypt(Bytes(kModulusSize - 11, 1), key, PaddingPkcs1).status, StatusOk);
  EXPECT_EQ(encrypt(Bytes(kModulusSize - 10, 1), key, PaddingPkcs1), failed(StatusFailed));
  EXPECT_EQ(encrypt(Bytes(kModulusSize - 42, 1), key, PaddingOaep).status, StatusOk);
  EXPECT_EQ(encrypt(Bytes(kModulusSize - 41, 1), key, PaddingOaep), failed(StatusFailed));
}

TEST(CryptoLinuxRsa, AWrongKeyOrDamageFails) {
  Bytes damaged = bytes(kRsaOaep);
  damaged[100] ^= 0x01;
  const std::string key = dataFile("private_pkcs8.pem");
  EXPECT_EQ(decrypt(damaged, key, PaddingOaep), failed(StatusFailed));
  EXPECT_EQ(decrypt(bytes(kRsaOaep), dataFile("other_private.pem"), PaddingOaep),
            failed(StatusFailed));
  EXPECT_EQ(decrypt(bytes(kRsaPkcs1), key, PaddingOaep), failed(StatusFailed));
  EXPECT_EQ(decrypt(head(bytes(kRsaOaep), 255), key, PaddingOaep), failed(StatusFailed));
  EXPECT_EQ(decrypt(joined({bytes(kRsaOaep), bytes("00")}), key, PaddingOaep),
            failed(StatusFailed));
}

TEST(CryptoLinuxRsa, FailuresLeaveTheErrorQueueAsItWas) {
  ERR_clear_error();
  EXPECT_EQ(decrypt(bytes(kRsaPkcs1), dataFile("private_pkcs8.pem"), PaddingOaep),
            failed(StatusFailed));
  EXPECT_EQ(decrypt(bytes(kRsaPkcs1), dataFile("certificate.pem"), PaddingOaep),
            failed(StatusFileError));
  EXPECT_EQ(encrypt(message(), dataFile("ec_public.pem"), PaddingOaep), failed(StatusFileError));
  EXPECT_EQ(ERR_peek_error(), 0UL);
}
