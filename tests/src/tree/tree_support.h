#pragma once
// Tree files for the tree tests: written into a private installation under the folders that
// File_Sgml maps the logical names to ("menu0001" to DATA\MENU\00\, "tepmenu0001" to DATA\TEP\).
#include "base/CModeRZ2000.h"
#include "base/File_Sgml.h"
#include "com/CCOMBoardSession.h"
#include "com/COM_Manager.h"
#include "support/installation.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

// The lines, each ended by CR LF as the tree files are written.
inline std::string TreeLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

class TreeFileTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup("ModeSIMU=1\n"
                        "PATH_TEP=DATA\\TEP\\\n"
                        "PATH_MENU=DATA\\MENU\\\n"
                        "PATH_NAME=DATA\\NAME\\\n");
        Tree::RetourArriere = 0;
    }
    void TearDown() override {
        COM_Manager_Factory::freeInstance();
        CCOMBoardSession::freeInstance();
        CModeRZ2000::FreeInstance();
        Tree::RetourArriere = 0;
    }

    // Writes the tree "menuXXYY" (plain) where File_Sgml looks for it.
    void WriteTree(const std::string& name, const std::string& text) {
        inst.WriteFile("DATA/MENU/" + name.substr(4, 2) + "/" + name + ".S", text);
    }

    // Loads the text as the tree "menu0001": LoadSgmlTree's result and the tree.
    struct Loaded {
        int result = -1;
        std::unique_ptr<Tree> tree;
    };
    Loaded LoadText(const std::string& text) {
        WriteTree("menu0001", text);
        Loaded loaded;
        File_Sgml file;
        EXPECT_EQ(file.Open("menu0001", 0), 1);
        loaded.tree = std::make_unique<Tree>();
        loaded.result = LoadSgmlTree(nullptr, &file, loaded.tree.get());
        return loaded;
    }

    static TreeCell* CellAt(Tree& tree, int boxe, int index) {
        if (boxe >= tree.Boxes.GetItemsInContainer()) return nullptr;
        Boxe& b = *tree.Boxes[boxe];
        return index < b.Cells.GetItemsInContainer() ? b.Cells[index] : nullptr;
    }
};
