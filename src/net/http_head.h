// Reads an answer's head from the raw header lines an HTTP client reports (status lines,
// field lines and blank lines, 1xx interim blocks included): keeps the status, reason
// and fields of the final block only and says when that block is complete. Only the
// first line of a block is a status line; a later line that looks like one is a field
// line like any other. One parser, one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terrix::net {

struct HeaderField {
  std::string name;   // as received
  std::string value;  // without the line end and surrounding blanks and tabs
};

class HeadParser {
 public:
  // One line as received, with or without its CRLF. Lines after the head is complete
  // or malformed are ignored.
  void feed(std::string_view line);
  // True once the blank line after a status of 200 or more has been read.
  bool complete() const { return complete_; }
  // True when a block does not open with "HTTP/<version> <three digits>"; nothing is
  // read after that.
  bool malformed() const { return malformed_; }
  int status() const { return status_; }
  const std::string& reason() const { return reason_; }
  const std::vector<HeaderField>& fields() const { return fields_; }

 private:
  void start_block(std::string_view line);

  bool at_block_start_ = true;
  bool complete_ = false;
  bool malformed_ = false;
  int status_ = 0;
  std::string reason_;
  std::vector<HeaderField> fields_;
};

}  // namespace terrix::net
