#include "engine/MoteurSGML.h"

#include "base/Dictionnaire.h"
#include "dispatch/Trace.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

MoteurSGML::MoteurSGML() = default;

MoteurSGML::~MoteurSGML() {
    Current_Cell = nullptr;
    m_oRootTree.reset();
}

int MoteurSGML::LoadTree(const std::string& p_sName) {
    m_oContexte = std::make_unique<Contexte>();
    m_oDico = std::make_unique<TDictionnaire>();
    m_oTrace = std::make_unique<Trace>("TRACE.TXT");
    m_pContexte = m_oContexte.get();
    m_pDico = m_oDico.get();
    m_pTrace = m_oTrace.get();
    Current_Cell = nullptr;
    Tree l_oLoader;
    std::unique_ptr<Tree> l_pTree(l_oLoader.BuildTree(p_sName, 0));
    if (!l_pTree) return -1;
    m_oRootTree = std::move(l_pTree);
    m_oRootTree->Kind = 2;
    m_sLastTreeName = p_sName;
    Current_Cell = m_oRootTree->SearchFirstCell(m_pContexte);
    return 1;
}

int MoteurSGML::OneRun(List_IdCard*) {
    if (!m_pDico || !m_pContexte || !Current_Cell) return -1;
    return 1;
}
