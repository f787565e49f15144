// The GTK tests' pictures: each run of the test program has a folder of its own for them, beside
// the program, so that two runs sharing one build never write over each other's; the processes a
// run starts of itself write into it; it goes when the run's tests all passed and stays when one
// failed, for a person to look at.
#include "gtk_test.h"

#include "runtime/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the test gives the process it starts: how its test ends ("pass" or "fail"), and the file
// where it notes the path of the picture it wrote.
const char* const kPictureEnd = "RZ_GTK_PICTURE_END";
const char* const kPictureNote = "RZ_GTK_PICTURE_NOTE";
const char* const kPictureName = "gtk-picture-probe.png";

// The side of the process started: a picture written, its path noted, the end asked for.
TEST(GtkPicturesProgram, WritesAPicture) {
    const char* end = std::getenv(kPictureEnd);
    if (!end) GTEST_SKIP() << "runs in the process of GtkPictures";
    const std::string path = gtk_test::PicturePath(kPictureName);
    std::ofstream(path, std::ios::binary) << "a picture";
    std::ofstream(std::getenv(kPictureNote), std::ios::binary) << path;
    if (std::string(end) == "fail") ADD_FAILURE() << "the failure this test was asked for";
}

struct Child {
    int status = -1;
    std::string picture; // the path it wrote its picture at
};

// Runs the test above in a process of its own, ending as asked; `ownRun`: as a run of its own (its
// own folder, as a second ctest run on the same build), else sharing this run's.
Child RunChild(const std::string& end, bool ownRun) {
    const std::string note = fs::path(gtk_test::PicturePath("note")).parent_path() / ("note-" + end);
    std::vector<std::pair<std::string, std::string>> given = {{kPictureEnd, end}, {kPictureNote, note}};
    if (ownRun) {
        given.emplace_back("RZ_TEST_PRIVATE_FOLDER", "");
        given.emplace_back("RZ_TEST_PICTURES", "");
    }
    Child c;
    const int pid = gtk_test::StartThisProgram("GtkPicturesProgram.WritesAPicture", given);
    if (pid <= 0) return c;
    c.status = rt::WaitProcess(pid);
    std::ifstream in(note, std::ios::binary);
    std::getline(in, c.picture);
    std::error_code ec;
    fs::remove(note, ec);
    return c;
}

TEST(GtkPictures, AProcessOfTheRunWritesIntoTheRunsFolderAndLeavesItThere) {
    const std::string mine = gtk_test::PicturePath(kPictureName);
    const Child c = RunChild("pass", false);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.picture, mine);
    EXPECT_TRUE(fs::exists(mine)) << "a process the run started removed the run's pictures";
    std::error_code ec;
    fs::remove(mine, ec);
}

TEST(GtkPictures, AnotherRunHasItsOwnFolderGoneWhenItPassedKeptWhenItFailed) {
    const std::string mine = gtk_test::PicturePath(kPictureName);
    std::error_code ec;
    fs::remove(mine, ec);

    const Child passed = RunChild("pass", true);
    ASSERT_EQ(passed.status, 0);
    ASSERT_FALSE(passed.picture.empty());
    EXPECT_NE(fs::path(passed.picture).parent_path(), fs::path(mine).parent_path());
    EXPECT_FALSE(fs::exists(fs::path(passed.picture).parent_path())) << passed.picture;

    const Child failed = RunChild("fail", true);
    EXPECT_NE(failed.status, 0);
    ASSERT_FALSE(failed.picture.empty());
    EXPECT_NE(fs::path(failed.picture).parent_path(), fs::path(mine).parent_path());
    EXPECT_NE(fs::path(failed.picture).parent_path(), fs::path(passed.picture).parent_path());
    EXPECT_TRUE(fs::exists(failed.picture)) << "the pictures of a failed run went";
    EXPECT_FALSE(fs::exists(mine)) << "another run wrote into this run's folder";
    // The kept folder holds that picture alone.
    fs::remove(failed.picture, ec);
    fs::remove(fs::path(failed.picture).parent_path(), ec);
}

} // namespace
