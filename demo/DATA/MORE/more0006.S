<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- La préparation mécanique du véhicule neuf : le pays du véhicule, la fiche du véhicule, puis les trois pages de la préparation -->
<arbdiag numfich=more0006>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=995614>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<par>
<phrase code=960014>
</phrase>
</par>
<choixpays>
<pays>PAYSFR
</pays>
<pays>PAYSBE
</pays>
</choixpays>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<htm fichier=vehicule.htm libelle="Fiche du véhicule" titreecran="Véhicule de démonstration" sstitre="Fiche technique">
</htm>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<htm fichier=PVN_DEMO_MECA_1_3.htm libelle=Niveaux titreecran=Préparation>
</htm>
</act>
<act poslig=5 poscol=1 destl=6 destc=1>
<htm fichier=PVN_DEMO_MECA_2_3.htm libelle=Pneumatiques titreecran=Préparation>
<encodedtext>@TLes pressions sont-elles correctes ?
</encodedtext>
</htm>
</act>
<act poslig=6 poscol=1 destl=7 destc=1>
<htm fichier=PVN_DEMO_MECA_3_3.htm libelle=Essai titreecran=Préparation>
</htm>
</act>
<result poslig=7 poscol=1>
<par>
<phrase code=995615>
</phrase>
</par>
</result>
</cel>
