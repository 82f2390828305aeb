// The platform prerequisite report. Only a Windows build needs the Visual
// C++ runtime; on Linux the answer is constant and asks for nothing.
#include "commands.hpp"

namespace tovena::updater {

CommandReply get_windows_prerequisite_status() {
  OrderedJson status = OrderedJson::object();
  status["platform"] = "linux";
  status["visualCppRuntimeRequired"] = false;
  status["visualCppRuntimeInstalled"] = true;
  status["visualCppRuntimeVersion"] = nullptr;
  status["visualCppRuntimeDownloadUrl"] = "https://aka.ms/vs/17/release/vc_redist.x64.exe";
  status["visualCppRuntimeHelpUrl"] =
      "https://learn.microsoft.com/en-us/cpp/windows/latest-supported-vc-redist";
  return status;
}

}  // namespace tovena::updater
