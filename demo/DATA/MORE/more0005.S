<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Le client du véhicule : son identification pour la trace, la langue de la trace, puis les fiches qualité -->
<arbdiag numfich=more0005>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=964201>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<SaisieIdClient>
</SaisieIdClient>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<langue>
</langue>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<par>
<phrase code=964203>
</phrase>
</par>
<fichequalite type="saisie">
</fichequalite>
</act>
<act poslig=5 poscol=1 destl=6 destc=1>
<fichequalite type="acces">
</fichequalite>
</act>
<result poslig=6 poscol=1>
<par>
<phrase code=964202>
</phrase>
</par>
</result>
</cel>
