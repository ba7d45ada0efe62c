#pragma once
// File permissions as a player who does not own the files meets them. They do not bind the
// superuser, so a test run as root takes the effective user and group "nobody" (65534) while an
// AsOtherUser lives; for any other user the modes alone do it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace testfs {

class AsOtherUser {
 public:
  AsOtherUser() {
    if (geteuid() != 0) return;
    switched_ = setegid(65534) == 0 && seteuid(65534) == 0;
    EXPECT_TRUE(switched_) << "cannot take the user nobody";
  }
  ~AsOtherUser() {
    if (!switched_) return;
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
  }
  AsOtherUser(const AsOtherUser&) = delete;
  AsOtherUser& operator=(const AsOtherUser&) = delete;

 private:
  bool switched_ = false;
};

namespace fs = std::filesystem;
inline constexpr auto kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
inline constexpr auto kReadOnlyFolder =
    kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
inline constexpr auto kFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;

}  // namespace testfs
