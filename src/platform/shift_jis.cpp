#include "platform/shift_jis.h"

#include <iconv.h>

#include <cerrno>

#include <array>
#include <bitset>

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of in; an input that does not convert is skipped one byte at a time.
  std::string Run(std::string_view in) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        // Unconvertible or truncated input: drop one byte and go on.
        ++src;
        --srcLeft;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

char32_t DecodeUtf32(const std::string& s) {
  if (s.size() != 4) return 0;
  auto b = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// One character, strictly: any byte that does not convert gives 0.
char32_t Convert(const char* bytes, size_t n) {
  static const iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(bytes);
  size_t srcLeft = n;
  char out[8];
  char* dst = out;
  size_t dstLeft = sizeof out;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
    return 0;
  return DecodeUtf32(std::string(out, static_cast<size_t>(dst - out)));
}

}  // namespace

char32_t Cp932PairToUnicode(unsigned char lead, unsigned char trail) {
  // Filled one lead byte's row at a time, the first time that row is drawn.
  static std::array<std::array<char32_t, 256>, 256> table;
  static std::bitset<256> filled;
  if (!filled[lead]) {
    for (int t = 0; t < 256; ++t) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(t)};
      table[lead][t] = t == 0 ? 0 : Convert(pair, 2);
    }
    filled[lead] = true;
  }
  return table[lead][trail];
}

char32_t Cp932ByteToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xA1 && byte <= 0xDF) return 0xFF61 + (byte - 0xA1);
  return 0;
}

std::string Utf8ToCp932(std::string_view utf8) {
  static Converter c("CP932", "UTF-8");
  return c.Run(utf8);
}
