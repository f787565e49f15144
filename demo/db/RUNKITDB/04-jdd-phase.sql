-- The van (internal name X7U) keeps its fault journals in the first layout.
INSERT INTO JDD_PHASE (NOM_INTERNE, PHASE) VALUES ('X7U', 1);
