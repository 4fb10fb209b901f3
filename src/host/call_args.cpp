/*
 * Reads named arguments from an invocation: arg refuses bytes payloads, non-object args and absent
 * keys, while string_arg and id_arg call it, pass its error on unchanged and add their own type
 * check.
 */
#include "host/call_args.h"

namespace terrix::host {

std::string bytes_payload_text(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " expected a value for key " + std::string(key) +
         " but the IPC call used a bytes payload";
}

Result<nlohmann::json> arg(const Invocation& call, std::string_view key) {
  // Checked first, so a bytes call gets this text whatever its args hold.
  if (call.bytes_payload) return make_error(bytes_payload_text(call.command, key));
  if (!call.args.is_object() || !call.args.contains(key)) {
    return make_error("command " + call.command + " missing required key " + std::string(key));
  }
  return call.args.at(std::string(key));
}

Result<std::string> string_arg(const Invocation& call, std::string_view key) {
  auto value = arg(call, key);
  if (!value) return Error{value.error()};
  if (!value->is_string()) {
    return make_error("command " + call.command + ": key " + std::string(key) +
                      " must be a string");
  }
  return value->get<std::string>();
}

Result<std::uint64_t> id_arg(const Invocation& call, std::string_view key) {
  auto value = arg(call, key);
  if (!value) return Error{value.error()};
  // nlohmann stores non-negative integers as unsigned, so -1 and 1.5 are refused.
  if (!value->is_number_unsigned()) {
    return make_error("command " + call.command + ": key " + std::string(key) +
                      " must be a non-negative integer");
  }
  return value->get<std::uint64_t>();
}

}  // namespace terrix::host
