#pragma once
// The tool-context library's platform object: the name of the workstation's platform, from the
// setup key "Plateforme=" (default "PC").
#include <memory>
#include <string>
#include <vector>

class Rt16Plateform {
public:
    // Copies the name, cut to size - 1 bytes and ended by a zero.
    void RT16_getPlateform(char* buffer, int size) const;
};

// The tool context's database: its Firebird parameters, kept until releaseInstance.
class Rt16Contexte {
public:
    static Rt16Contexte* getInstance();
    // Frees the context; harmless when there is none.
    static void releaseInstance();

    // Keeps the database's folder, file, login and password; false when the folder or the file
    // is empty (nothing is kept then).
    bool setFirebirdInfos(const std::string& dossier, const std::string& fichier, const std::string& login,
                          const std::string& motDePasse);

    const std::string& getDossier() const { return m_sDossier; }
    const std::string& getFichier() const { return m_sFichier; }
    const std::string& getLogin() const { return m_sLogin; }
    const std::string& getMotDePasse() const { return m_sMotDePasse; }

private:
    Rt16Contexte() = default;
    std::string m_sDossier, m_sFichier, m_sLogin, m_sMotDePasse;
};

// The tool context of the whole process: an in-process store of the context keys the coding
// dialog may use. An object of this class reaches that store once its instance is created.
class Rt16ContexteGlobal {
public:
    // Declares an authorised context key (once; an empty key is ignored). False without an
    // instance.
    bool AjouterCleAutorisee(const std::string& cle);
    bool HasInstance() const { return m_bInstance; }

    // The keys declared in the process, in their order; Effacer forgets them and every value.
    static const std::vector<std::string>& ClesAutorisees();
    static void Effacer();

    // --- Context values of the process, by key (bytes kept as given) ---
    // Stores `length` bytes of `value` under the key, in place of any value it had. False for an
    // empty key, a negative length or no value with a length.
    bool AjouterInfo(const std::string& cle, const char* value, long length);
    // A new copy of the value of the key, and its length; false (buffer null, length 0) when the
    // key has no value.
    bool ObtenirInfo(const std::string& cle, std::unique_ptr<char[]>& buffer, long& length) const;
    // Forgets the value of the key; harmless when it has none.
    void SupprimerInfo(const std::string& cle);

private:
    friend class WrapperRunkit32;
    bool m_bInstance = false;
};

class WrapperRunkit32 {
public:
    // A platform object owned by the caller until detruireInstanceRunkit32; the name is not used.
    static Rt16Plateform* creerInstanceRunkit32(const char* name = nullptr);
    static void detruireInstanceRunkit32(Rt16Plateform* instance);
    // The tool context's instance for that object: 1 when it has one. Destroying it is harmless
    // when it has none.
    static int creerInstanceRunkit32(Rt16ContexteGlobal& contexte);
    static void detruireInstanceRunkit32(Rt16ContexteGlobal& contexte);
};

// The coding rules of the tool context: whether an ECU may be coded on the tool itself, without
// the remote service.
class Rt16TelecodageV7V8 {
public:
    // 1 when local coding is allowed: the file of that path (one codable reference a line) lists
    // at least one reference; 0 when it is missing or lists none.
    static int RT16_isLocalTelecodingAllowed(const std::string& path);
};
