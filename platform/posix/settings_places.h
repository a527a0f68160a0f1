// Where the two settings files live.
//
//   per user       $XDG_CONFIG_HOME/vexo32/user.reg, with ~/.config where
//                  XDG_CONFIG_HOME is unset, empty or not an absolute path
//   machine-wide   /var/lib/vexo32/machine.reg, or the folder that
//                  VEXO32_MACHINE_DIR names (an absolute path; not for a
//                  process that runs with more rights than its user)
#pragma once

#include <string>

namespace places {

constexpr char kMachineFolderVariable[] = "VEXO32_MACHINE_DIR";
constexpr char kDefaultMachineFolder[] = "/var/lib/vexo32";
constexpr char kUserFileName[] = "user.reg";
constexpr char kMachineFileName[] = "machine.reg";

// The user's home: $HOME where it is an absolute path, else the user's
// entry in the password database; empty when neither names one.
std::string homeFolder();

// Empty when there is no home folder to put it in.
std::string userFolder();
std::string machineFolder();

std::string userFile();
std::string machineFile();

}  // namespace places
