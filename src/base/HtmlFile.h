#pragma once
// Descriptors of the HTML pages that some screens show instead of drawn text: the page's file
// name, its full path and the titles around it. BuildPath computes the full path from the setup.
// A file name comes from a tree attribute: one that is not a plain file name gets no path.
#include <string>

class CHtmlFile {
public:
    CHtmlFile();
    explicit CHtmlFile(const std::string& p_sNomFichier);
    CHtmlFile(const CHtmlFile& other);
    CHtmlFile& operator=(const CHtmlFile& other);
    virtual ~CHtmlFile();

    // The setup's "PathHTMLFile=" followed by the file name.
    virtual void BuildPath();

    // The screen title and the label are kept in capitals.
    void setTitreEcran(const std::string& p_sTexte);
    void setLibelle(const std::string& p_sTexte);
    void setSSTitre(const std::string& p_sTexte) { m_sSSTitre = p_sTexte; }
    void setSSTitreDroite(const std::string& p_sTexte) { m_sSSTitreDroite = p_sTexte; }
    void setTexteEncode(const std::string& p_sTexte) { m_sTexteEncode = p_sTexte; }

    const std::string& getNomFichier() const { return m_sNomFichier; }
    const std::string& getCheminFichier() const { return m_sCheminFichier; }
    const std::string& getTitreEcran() const { return m_sTitreEcran; }
    const std::string& getLibelle() const { return m_sLibelle; }
    const std::string& getSSTitre() const { return m_sSSTitre; }
    const std::string& getSSTitreDroite() const { return m_sSSTitreDroite; }
    const std::string& getTexteEncode() const { return m_sTexteEncode; }

    // The seven texts to the debugger output.
    void debug() const;

protected:
    std::string m_sNomFichier;
    std::string m_sCheminFichier;
    std::string m_sTitreEcran;
    std::string m_sLibelle;
    std::string m_sSSTitre;
    std::string m_sSSTitreDroite;
    std::string m_sTexteEncode;
};

// The page of a fault reading.
class CHtmlFileDefaut : public CHtmlFile {
public:
    explicit CHtmlFileDefaut(const std::string& p_sNomFichier);
    ~CHtmlFileDefaut() override;

    void BuildPath() override;
    // The empty page shown until the fault page is ready: "PathHTMLFile=" + "fichiervide.htm".
    std::string cheminFichierVide() const;
};

// A page of the mechanical preparation of a new vehicle. Its name is made of "_"-separated
// pieces: the second names the page's folder, the fourth and fifth are the page number and the
// page count.
class CHtmlPVNPrepaMeca : public CHtmlFile {
public:
    explicit CHtmlPVNPrepaMeca(const std::string& p_sNomFichier);
    ~CHtmlPVNPrepaMeca() override;

    void BuildPath() override { cheminPreparationMeca(); }
    // "PathPrepaMecaFile=" + folder + "\" + language folder + "\" + name; the page counter goes to
    // the right-hand subtitle; the first- and last-page flags are set.
    void cheminPreparationMeca();
    // The two-character folder of the current language ("01" French, and for any unknown one).
    std::string getLangIndex() const;
    // The general page of the language.
    std::string cheminFichierMD() const;
    // The same page in the French folder.
    std::string cheminFrancais() const;

    int isDernierePage() const { return m_iDernierePage; }
    int isPremierePage() const { return m_iPremierePage; }

private:
    int m_iDernierePage = 0;
    int m_iPremierePage = 0;
};
