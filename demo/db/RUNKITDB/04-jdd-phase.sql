-- The van (internal name ZKU) keeps its fault journals in the first layout.
INSERT INTO JDD_PHASE (NOM_INTERNE, PHASE) VALUES ('ZKU', 1);
