// Reads an answer's head from the raw header lines an HTTP client reports (status lines,
// field lines and blank lines, 1xx interim blocks included): keeps the fields of the
// final block only and says when that block is complete.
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
  // One line as received, with or without its CRLF.
  void feed(std::string_view line);
  // True once the blank line after a status of 200 or more has been read.
  bool complete() const { return complete_; }
  int status() const { return status_; }
  const std::vector<HeaderField>& fields() const { return fields_; }

 private:
  int status_ = 0;
  bool complete_ = false;
  std::vector<HeaderField> fields_;
};

}  // namespace terrix::net
