<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Compte-rendu de préparation du véhicule neuf : ouverture, fin et affichage, liste des comptes-rendus -->
<arbdiag numfich=more0033>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=996400>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<par>
<phrase code=996401>
</phrase>
</par>
<pvn action="start">
</pvn>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<par>
<phrase code=996402>
</phrase>
</par>
<pvn action="stop">
</pvn>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<par>
<phrase code=996403>
</phrase>
</par>
<pvn action="list">
</pvn>
</act>
<result poslig=5 poscol=1>
<par>
<phrase code=996404>
</phrase>
</par>
</result>
</cel>
