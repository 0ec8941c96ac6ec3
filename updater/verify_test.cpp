/*
 * Exercises the verifier with freshly made keys, signing a small artefact in memory and feeding
 * the result to verifyArtifact. The sign helper builds a consistent entry and digest; tests then
 * use it as it is or change one part. The failureOf helper turns the outcome into text, so
 * accepted and refused releases are both checked by comparing strings. The last two tests cover
 * the digest choice and Base64 decoding that verification relies on.
 */
#include "updater/verify.h"

#include <gtest/gtest.h>
#include <openssl/ecdsa.h>
#include <openssl/x509.h>

#include "updater/base64.h"
#include "updater/error.h"
#include "updater/keys.h"
#include "updater/signing.h"

namespace tavrel::updater {
namespace {

const std::string artefact = "the bytes of a release artefact";

struct Signed {
  Verification verification;
  ComputedDigest digest;
};

// Both algorithm names go into the digest choice, because an Ed25519ph signature needs the
// pre-hash state as well as the bytes. The same digest is then encoded into the entry and signed,
// so the two agree.
Signed sign(const KeyPair& keys, const std::string& digestAlgo, const std::string& signatureAlgo) {
  Signed s;
  s.digest = digestOf(digestAlgorithmFor(digestAlgo, signatureAlgo), artefact);
  s.verification = {digestAlgo, encodeBase64(s.digest.bytes), signatureAlgo,
                    encodeBase64(signDigest(keys.privatePem, signatureAlgo, s.digest))};
  return s;
}

// Works for Ed25519 pairs only, whose public key is exactly 32 raw bytes. The length goes in as
// the buffer size and comes back as the bytes written.
std::string rawPublicKey(const KeyPair& keys) {
  Key key = readPublicKey(keys.publicPem);
  std::string raw(32, '\0');
  size_t length = raw.size();
  EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length);
  return raw;
}

std::string derPublicKey(const KeyPair& keys) {
  Key key = readPublicKey(keys.publicPem);
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key.get(), &der);
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(length));
  OPENSSL_free(der);
  return out;
}

// The ASN.1 form of an ECDSA signature turned into 64 bytes of r then s.
std::string rawEcdsa(const std::string& der) {
  // d2i_ECDSA_SIG moves the pointer it is given past the parsed bytes, so it gets this local one.
  const auto* data = reinterpret_cast<const unsigned char*>(der.data());
  ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &data, static_cast<long>(der.size()));
  std::string raw(64, '\0');
  // Padding to 32 bytes keeps s at offset 32 even when r has leading zero bytes, which the ASN.1
  // integer form drops.
  BN_bn2binpad(ECDSA_SIG_get0_r(sig), reinterpret_cast<unsigned char*>(raw.data()), 32);
  BN_bn2binpad(ECDSA_SIG_get0_s(sig), reinterpret_cast<unsigned char*>(raw.data()) + 32, 32);
  // The get0 pointers belong to sig, so it is freed only after both numbers are copied out.
  ECDSA_SIG_free(sig);
  return raw;
}

// An empty result means the release was accepted. Only UpdateError is caught, so another exception
// type would fail the test instead of passing for a refusal.
std::string failureOf(const Verification& v, const ComputedDigest& d, const std::string& key) {
  try {
    verifyArtifact(v, d, key);
    return "";
  } catch (const UpdateError& e) {
    return e.what();
  }
}

// Proves every algorithm, digest and key form that releases may use is accepted.
TEST(Verification, AcceptsEverySupportedCombination) {
  const KeyPair ed = makeKeyPair("ed25519");
  const KeyPair ec = makeKeyPair("ecdsa-p256");
  struct Case {
    const KeyPair* keys;
    std::string digestAlgo, signatureAlgo, publicKey;
  };
  // Ed25519 keys appear as PEM, raw and DER. The last row signs a 64-byte digest with P-256, which
  // is longer than the curve's 32-byte order.
  const std::vector<Case> cases{
      {&ed, "sha256", "ed25519", ed.publicPem},        {&ed, "", "ed25519", ed.publicPem},
      {&ed, "sha512", "ed25519", rawPublicKey(ed)},    {&ed, "sha256", "ed25519", derPublicKey(ed)},
      {&ed, "sha512", "ed25519ph", ed.publicPem},      {&ec, "sha256", "ecdsa-p256", ec.publicPem},
      {&ec, "sha512", "ecdsa-p256", derPublicKey(ec)},
  };
  for (const auto& c : cases) {
    const Signed s = sign(*c.keys, c.digestAlgo, c.signatureAlgo);
    EXPECT_EQ(failureOf(s.verification, s.digest, c.publicKey), "")
        << c.digestAlgo << " " << c.signatureAlgo;
  }
  // ECDSA also arrives as 64 raw bytes.
  Signed s = sign(ec, "sha256", "ecdsa-p256");
  // The signature goes from Base64 to ASN.1 to r and s and back to Base64, so the verifier has to
  // rebuild the sequence itself.
  s.verification.signature = encodeBase64(rawEcdsa(*decodeBase64(s.verification.signature)));
  EXPECT_EQ(failureOf(s.verification, s.digest, ec.publicPem), "");
}

// Proves each way a release can be wrong is refused with its message.
TEST(Verification, RefusesWrongReleases) {
  const KeyPair ed = makeKeyPair("ed25519");
  const KeyPair other = makeKeyPair("ed25519");
  const Signed good = sign(ed, "sha256", "ed25519");
  // Also SHA-256, so its size equals the good digest's and the mismatch comes from the content.
  const ComputedDigest tampered = digestOf(DigestAlgorithm::sha256, artefact + "!");

  struct Case {
    const char* what;
    Verification verification;
    ComputedDigest digest;
    std::string key;
    std::string message;
  };
  // Each change is made to a fresh copy of the good entry, so no case affects the next.
  auto with = [&](auto change) {
    Verification v = good.verification;
    change(v);
    return v;
  };
  // Checks run in a fixed order, so the expected message shows which one stopped the release. With
  // another key, the digest and key type pass and only the signature fails. With the entry's
  // digest cleared, the comparison is skipped and the signature catches the changed file. The
  // ed25519ph case stops at the 32-byte digest, before its signature is examined.
  const std::vector<Case> cases{
      {"no signature", with([](Verification& v) { v.signature.clear(); }), good.digest,
       ed.publicPem, "updater: a public key is configured, so the release must carry a signature"},
      {"tampered file", good.verification, tampered, ed.publicPem, "updater: digest mismatch"},
      {"unknown algorithm", with([](Verification& v) { v.signatureAlgo = "rsa"; }), good.digest,
       ed.publicPem, "updater: unsupported signature algorithm \"rsa\""},
      {"other key", good.verification, good.digest, other.publicPem,
       "updater: signature verification failed"},
      {"no digest in entry, file changed", with([](Verification& v) { v.digest.clear(); }),
       tampered, ed.publicPem, "updater: signature verification failed"},
      {"ecdsa with the Ed25519 key", with([](Verification& v) { v.signatureAlgo = "ecdsa-p256"; }),
       good.digest, ed.publicPem, "updater: ecdsa-p256 needs a P-256 public key"},
      {"ed25519ph over SHA-256", with([](Verification& v) { v.signatureAlgo = "ed25519ph"; }),
       good.digest, ed.publicPem, "updater: ed25519ph needs a 64-byte SHA-512 digest"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf(c.verification, c.digest, c.key), c.message) << c.what;
  }
}

// Proves the digest choice: SHA-512 for "sha512" and for any Ed25519ph signature, the same
// SHA-512 either way, with the pre-hash kept only for the latter.
TEST(Verification, PicksTheDigestTheReleaseNames) {
  EXPECT_EQ(digestAlgorithmFor("", ""), DigestAlgorithm::sha256);
  EXPECT_EQ(digestAlgorithmFor("SHA256", "ed25519"), DigestAlgorithm::sha256);
  EXPECT_EQ(digestAlgorithmFor("Sha512", ""), DigestAlgorithm::sha512);
  // The signature algorithm overrides the named digest here, and letter case does not matter in
  // either name.
  EXPECT_EQ(digestAlgorithmFor("sha256", "ED25519PH"), DigestAlgorithm::sha512WithPrehash);
  EXPECT_EQ(digestOf(DigestAlgorithm::sha512, "abc").bytes,
            digestOf(DigestAlgorithm::sha512WithPrehash, "abc").bytes);
  EXPECT_FALSE(digestOf(DigestAlgorithm::sha512, "abc").prehash.has_value());
  EXPECT_THROW(digestAlgorithmFor("md5", "ed25519"), UpdateError);
}

// Proves Base64 is read with or without padding and refused when malformed.
TEST(Verification, ReadsBase64WithOrWithoutPadding) {
  EXPECT_EQ(decodeBase64("YWI="), "ab");
  // Three characters carry 18 bits, enough for two whole bytes, so the missing padding loses
  // nothing.
  EXPECT_EQ(decodeBase64("YWI"), "ab");
  EXPECT_EQ(encodeBase64("ab"), "YWI=");
  // In turn: padding inside the text, a lone character with three pads, one pad too many, a space,
  // and a character outside the alphabet.
  for (const char* bad : {"YW=I", "Y===", "YWI==", "a b", "YWJj*"})
    EXPECT_FALSE(decodeBase64(bad)) << bad;
}

}  // namespace
}  // namespace tavrel::updater
