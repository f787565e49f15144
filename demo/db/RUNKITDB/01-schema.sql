-- Engine database of the workshop (file RUNKITDB.FDB in the folder of "PathBdDMoteur=").
-- UTF-8 text; the database keeps its texts in Windows-1252.

-- ECU families: the label of each family (coded for the sentence expander: "@P<n>-THESAU"
-- for a phrase of the dictionary, or plain text) and its picture in the global test.
CREATE TABLE FAMILLE (
    CODE_FAMILLE    VARCHAR(32) NOT NULL,
    LIBELLE_FAMILLE VARCHAR(255),
    NOM_BMP_TG      VARCHAR(64),
    CONSTRAINT PK_FAMILLE PRIMARY KEY (CODE_FAMILLE)
);

-- The label of a family for one vehicle (its internal name), when it differs from the family's.
CREATE TABLE FAMILLE_VEHICULE (
    CODE_FAMILLE    VARCHAR(32) NOT NULL,
    NOM_INTERNE     VARCHAR(32) NOT NULL,
    LIBELLE_FAMILLE VARCHAR(255),
    CONSTRAINT PK_FAMILLE_VEHICULE PRIMARY KEY (CODE_FAMILLE, NOM_INTERNE),
    CONSTRAINT FK_FAMILLE_VEHICULE FOREIGN KEY (CODE_FAMILLE) REFERENCES FAMILLE (CODE_FAMILLE)
);

-- The program reads with the login of the setup, whoever it is.
GRANT SELECT ON FAMILLE TO PUBLIC;
GRANT SELECT ON FAMILLE_VEHICULE TO PUBLIC;
