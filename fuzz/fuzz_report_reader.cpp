// The report reader on any bytes: it never fails unsafely; what it accepts writes a report that
// reads back as the same contents and writes the same text again; what it refuses it places on a
// line of the text. The same bytes as cell texts go through the writer and back unchanged.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/report.h"

namespace {

using quillmere::fuzz::Check;

std::uint64_t bitsOf(double value) {
  return std::isnan(value) ? 0x7FF8000000000000u : std::bit_cast<std::uint64_t>(value);
}

bool sameContents(const quillmere::ReportContents& a, const quillmere::ReportContents& b) {
  for (std::size_t i = 0; i < a.parameters.size(); ++i) {
    if (bitsOf(a.parameters[i]) != bitsOf(b.parameters[i])) return false;
  }
  return bitsOf(a.learnRate) == bitsOf(b.learnRate) && a.shown.cells == b.shown.cells &&
         a.shown.rowErrors == b.shown.rowErrors && a.shown.totalError == b.shown.totalError &&
         a.shown.learnRate == b.shown.learnRate;
}

// Whether the text is UTF-8 throughout (no surrogates, nothing beyond U+10FFFF, no overlong form).
bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
    if (length == 0 || text.size() - i < length) return false;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const quillmere::ReportReading reading = quillmere::ReadReport(text);
  if (reading.contents) {
    const std::string written = quillmere::NetworkReport(*reading.contents);
    const quillmere::ReportReading again = quillmere::ReadReport(written);
    Check(again.contents.has_value(), "a written report reads back", text);
    Check(sameContents(*again.contents, *reading.contents), "the same contents again", text);
    Check(quillmere::NetworkReport(*again.contents) == written, "the same text again", text);
  } else {
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    Check(reading.error.line >= 0 && static_cast<std::size_t>(reading.error.line) <= lines + 1,
          "a refusal placed on a line of the text", text);
    Check(!reading.error.problem.empty(), "a refusal that says why", text);
    const std::string message = quillmere::DescribeReportError(reading.error);
    Check(isUtf8(message), "a message of UTF-8 text", message);
  }

  // The bytes as texts: split at every '|' into the twelve cells and the other texts.
  quillmere::ReportContents contents;
  std::string* texts[] = {
      &contents.shown.cells[0],     &contents.shown.cells[1],   &contents.shown.cells[2],
      &contents.shown.cells[3],     &contents.shown.cells[4],   &contents.shown.cells[5],
      &contents.shown.cells[6],     &contents.shown.cells[7],   &contents.shown.cells[8],
      &contents.shown.cells[9],     &contents.shown.cells[10],  &contents.shown.cells[11],
      &contents.shown.rowErrors[0], &contents.shown.totalError, &contents.shown.learnRate};
  std::size_t at = 0;
  for (char c : text) {
    if (c == '|' && at + 1 < std::size(texts)) {
      ++at;
    } else {
      texts[at]->push_back(c);
    }
  }
  const quillmere::ReportReading back = quillmere::ReadReport(quillmere::NetworkReport(contents));
  if (size > quillmere::kMaxCellUnits) return 0;  // longer than a cell holds
  Check(back.contents.has_value(), "any texts write a report that reads back", text);
  if (isUtf8(text)) Check(sameContents(*back.contents, contents), "every text exactly", text);
  return 0;
}
